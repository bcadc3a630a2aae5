// Car: a vehicle that drives straight along X at a constant speed for a fixed lifetime, then
// gives itself back to its pool. It honks once per life when the living cat enters its
// look-ahead volume. It does not react to what it touches: its body volumes carry the tags
// "CarRoll" / "CarKnock" and the cat and dogs react to them. River wood rides the same mover.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

namespace lc {
class Collider;
}
class ColliderInfoSender;

class Car : public lc::Component {
 public:
  float Speed = 0;                                 ///< m/s, set by Born
  float Timer = 0;                                 ///< seconds of life left
  bool isActive = false;                           ///< set by Born; cleared when destroyed
  lc::Ref<ColliderInfoSender> InfoSender;          ///< relay of the look-ahead volume, if any
  std::vector<lc::Ref<lc::Collider>> BodyVolumes;  ///< body volumes (template)

  lc::CancellationTokenSource cts;                 ///< one per life
  bool isTruck = false;                            ///< picks the truck horn (template)
  bool seeCat = false;                             ///< honked during this life

  /// Starts a life: drives forward at `speed` m/s for `timer` seconds.
  void Born(float speed, float timer);
  lc::Task Running();
  /// Honks, once per life.
  void Warning();
  /// Look-ahead handler: honks for a living cat's hit box.
  void TriigerInfo(ColliderInfoSender& sender, lc::Collider& other);
  /// Ends the life and gives the car back to its pool.
  void BeRecyle();

  /// Creation step: finds the look-ahead relay and listens to it.
  void Awake() override;
  void OnDestroy() override;

  /// Gives each volume's object of `root` room for two riders: a cat riding a log or an animal
  /// is parented to the volume it stands on, and a pooled rider's first ride must not grow it.
  static void ReserveRiderSeats(lc::GameObject& root);
};

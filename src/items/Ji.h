// Ji: the chicken, a pick-up the cat carries on its back instead of eating. A free chicken
// stands on its lane and clucks; carried, it shields the cat from one bite and pays 10 coins at
// a basketball; it dies with the cat under a car, falls into the river when the cat drowns and
// is gone when the cat is electrocuted.
#pragma once

#include <string>
#include <vector>

#include "items/ItemBase.h"

class AudioBoy;
namespace lc {
class Collider;
class Rigidbody;
class Transform;
}  // namespace lc

class Ji : public ItemBase {
 public:
  Ji();

  lc::Ref<lc::Collider> collider;  ///< the chicken's own collision volume, fetched on creation
  lc::Ref<lc::Rigidbody> rg;       ///< fetched on creation
  lc::Ref<AudioBoy> idleAB;        ///< the current cluck
  lc::Ref<lc::GameObject> Feet;    ///< shown while free (template)
  std::vector<std::string> soundlist;
  bool isMakingNosise = false;

  void Born(float timer) override;
  void Berecyle() override;
  /// Carried (true) or free (false).
  void Pickup(bool TrueOrNot);
  /// Let go, then a child of `content` (the root when none), keeping the world placement.
  void Drop(lc::Transform* content);
  /// Into a biter's mouth: child of `content` at its origin, turned 90 degrees about Z; dies.
  void DeadByBite(lc::Transform& content);
  /// Death sound; the clucks stop.
  void Dead();

  lc::Task MakeNoiseTask();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StopCluck();
  /// A cluck loop is alive (possibly asleep in its wait). A chicken born again while its loop
  /// sleeps keeps that loop, so it never clucks twice over.
  bool noiseLoopRunning_ = false;
};

// ItemBase: a pick-up lying on a lane (coins, food, drinks, debuff items, the cat tree, the
// basketball, the chicken). Whatever lays it takes it from the pool by its kind's name and
// gives it life with Born; after an optional delay it can be collected, applies its kind's
// effect to the cat whose hit box ("CatBox") enters it, and goes back to its pool.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "common/ItemType.h"
#include "platform/core/Component.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"
#include "roles/LaneItem.h"

class CatTarget;
namespace lc {
class Collider;
}

class ItemBase : public LaneItem {
 public:
  ItemType Type = ItemType::None;  ///< the kind (template)
  bool CanPickUp = false;
  /// Cancels the activation delay; made by Born when there is a delay.
  std::optional<lc::CancellationTokenSource> cts;

  /// Gives the item life; collectable after `delay` seconds (at once when <= 0).
  void Born(float delay) override;
  /// Deactivates the item and gives it back to its pool.
  void Berecyle() override;
  /// Applies the kind's effect to `cat`, then the mission count, the sound and the give-back.
  void BePickUp(CatTarget& cat);
  /// Throws the item: `direct` is an impulse on its rigid body (nothing without one).
  void JumpOut(const glm::vec3& direct);

  lc::Task activeDelay(float timer);

  void OnTriggerEnter(lc::Collider& other) override;
  /// The tags its trigger hooks read.
  static constexpr lc::TriggerTags<ItemBase, 1> kTriggerTags{{"CatBox"}};
  void Update() override;
};

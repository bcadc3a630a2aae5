// Alligator: an alligator or a hippo (the template "HeMa" carries the same component) swimming
// straight across its river for a fixed lifetime. The cat may ride its back, but a cat whose
// hit box enters the bite volume dies in its mouth, unless it carries the chicken: then the
// animal eats the chicken and sets the cat down at its safe point. Born by the river's animal
// loop; given back when its life runs out or its river is recycled.
#pragma once

#include <glm/glm.hpp>

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"
#include "roles/CatContacts.h"

class ColliderInfoSender;
class Ji;
namespace lc {
class Animator;
class Collider;
}  // namespace lc

class Alligator : public Biter {
 public:
  lc::Ref<lc::Animator> anima;  ///< the first state machine on the animal or its children
  float Speed = 0;              ///< m/s, set by Born
  glm::vec3 direct{1, 0, 0};    ///< +X or -X
  float Timer = 0;              ///< seconds of life left; 25 at the start of each life
  bool isActive = false;        ///< set by Born; cleared when destroyed
  lc::Ref<lc::Transform> SafePos;  ///< where the cat is set down when its chicken is eaten
  lc::Ref<ColliderInfoSender> BiteArea;  ///< relay of the bite volume (template)
  lc::CancellationTokenSource cts;
  lc::Ref<::Ji> ji;  ///< the chicken taken from the cat

  /// Starts a life swimming toward +X (true) or -X at `speed` m/s.
  void Born(bool leftOrRight, float speed);
  lc::Task Running();
  /// The bite volume was entered.
  void OnBite(lc::Collider& other);
  /// Ends the life, gives back a chicken it holds, and returns to its pool.
  void BeRecyle();

  void Awake() override;
  void OnDestroy() override;
};

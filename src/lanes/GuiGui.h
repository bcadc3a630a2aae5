// GuiGui: the turtle, a foothold in a river's row of stones. Its animation surfaces it on
// "Show", rests it in "Idle" (the only state in which its back is safe footing), sinks and
// surfaces it in a cycle and shakes it on "Shake"; the clips call PlaySinkSound and
// PlayShowSound. A cat stepping onto a resting turtle counts the turtle mission and shakes it.
#pragma once

#include "platform/core/Component.h"

class ColliderInfoSender;
namespace lc {
class Animator;
class Collider;
}  // namespace lc

class GuiGui : public lc::Component {
 public:
  lc::Ref<lc::Animator> anima;        ///< the first state machine on the turtle or its children
  bool isFirst = true;                ///< until the first surfacing of an activation (silent)
  lc::Ref<lc::GameObject> Body;       ///< the body model, turned once on creation (template)
  lc::Ref<ColliderInfoSender> FootInfo;  ///< relay of the footing's step volume (template)

  /// The footing was entered.
  void OnFoot(lc::Collider& other);
  void PlaySinkSound();
  void PlayShowSound();

  void Awake() override;
  void OnEnable() override;
};

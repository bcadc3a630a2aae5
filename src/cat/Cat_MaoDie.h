// Cat_MaoDie: the skeletal cat skin, a flat figure that faces the camera. It maps the body
// animation requests to named skeletal animations on track 0 instead of state machine
// triggers, turns black when electrocuted (white again at its next life), and spins or sinks
// when knocked out or drowned.
#pragma once

#include <string>

#include "cat/CatControl.h"
#include "platform/render/LookAtMe.h"

namespace lc {
class SkeletonAnimation;
}

class Cat_MaoDie : public CatControl {
 public:
  Cat_MaoDie();

  lc::Ref<lc::SkeletonAnimation> skAnima;  ///< the figure (template)
  /// The billboard turning the figure toward the camera; its `active` flag switches it.
  lc::Ref<lc::LookAtMe> lookAtMe;
  float _rotateSpeed = 480;  ///< spin of the knocked-out figure, degrees per second
  float _skinSpeed = 3;      ///< sinking speed, m/s

  void Born() override;
  /// The cat's update, then the figure faces the camera at the cat's new heading.
  void Update() override;
  void SetAnimation(CatAnimationEnum animaEnum, bool T = true) override;
  void PlayAnimation(const std::string& name, bool loop, int index);
  bool checkAnimationName(const std::string& name, int index) const;
  void StopAnimation();

  lc::Task RotateTask();
  lc::Task SinkTask();
};

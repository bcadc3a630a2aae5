// AnimatorSystem: advances every enabled Animator and SkeletonAnimation once per frame, after
// Update and the tasks, on scaled time (nothing moves while the time scale is 0).
#pragma once

#include <vector>

#include "platform/app/EngineSystem.h"

namespace lc {

class Animator;
class SkeletonAnimation;

class AnimatorSystem : public EngineSystem {
 public:
  int Order() const override { return 20; }
  void LateFrame(float dt, float unscaledDt) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(SkeletonAnimation& skeleton);
  void Remove(SkeletonAnimation& skeleton);

 private:
  std::vector<Animator*> animators_;
  std::vector<SkeletonAnimation*> skeletons_;
  std::vector<Animator*> animatorScratch_;  // snapshot: events may enable or disable others
  std::vector<SkeletonAnimation*> skeletonScratch_;
};

}  // namespace lc

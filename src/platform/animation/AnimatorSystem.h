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
  /// Makes room for this many enabled state machines at once (the most that exist), so that
  /// reaching that number in play allocates nothing.
  void Reserve(size_t animators);

 private:
  std::vector<Animator*> animators_;
  std::vector<SkeletonAnimation*> skeletons_;
  std::vector<Animator*> animatorScratch_;  // snapshot: events may enable or disable others
  std::vector<SkeletonAnimation*> skeletonScratch_;
  bool passing_ = false;  // LateFrame is walking the snapshots
};

}  // namespace lc

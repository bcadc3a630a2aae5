#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"

namespace lc {

void AnimatorSystem::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
    animators_.push_back(&a);
}
void AnimatorSystem::Remove(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}
void AnimatorSystem::Add(SkeletonAnimation& s) {
  if (std::find(skeletons_.begin(), skeletons_.end(), &s) == skeletons_.end())
    skeletons_.push_back(&s);
}
void AnimatorSystem::Remove(SkeletonAnimation& s) {
  skeletons_.erase(std::remove(skeletons_.begin(), skeletons_.end(), &s), skeletons_.end());
}

void AnimatorSystem::LateFrame(float dt, float) {
  if (dt <= 0) return;
  // Destruction is deferred to the end of the frame, so snapshot pointers stay valid; the
  // registered flag tells whether one was disabled by an earlier one's event.
  animatorScratch_.assign(animators_.begin(), animators_.end());
  for (Animator* a : animatorScratch_)
    if (a->registered_) a->Step(dt);
  skeletonScratch_.assign(skeletons_.begin(), skeletons_.end());
  for (SkeletonAnimation* s : skeletonScratch_)
    if (s->registered_) s->Step(dt);
}

}  // namespace lc

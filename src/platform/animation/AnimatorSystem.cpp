#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"

namespace lc {

// The frame's snapshots grow with the lists, at once rather than at the next pass (but never
// during a pass, which walks them).
template <class T>
static void AddTo(std::vector<T*>& list, std::vector<T*>& snapshot, T& item, bool passing) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  list.push_back(&item);
  if (!passing) snapshot.reserve(list.capacity());
}

void AnimatorSystem::Add(Animator& a) { AddTo(animators_, animatorScratch_, a, passing_); }
void AnimatorSystem::Remove(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}
void AnimatorSystem::Reserve(size_t animators) {
  animators_.reserve(animators);
  if (!passing_) animatorScratch_.reserve(animators_.capacity());
}

void AnimatorSystem::Add(SkeletonAnimation& s) { AddTo(skeletons_, skeletonScratch_, s, passing_); }
void AnimatorSystem::Remove(SkeletonAnimation& s) {
  skeletons_.erase(std::remove(skeletons_.begin(), skeletons_.end(), &s), skeletons_.end());
}

void AnimatorSystem::LateFrame(float dt, float) {
  if (dt <= 0) return;
  // Destruction is deferred to the end of the frame, so snapshot pointers stay valid; the
  // registered flag tells whether one was disabled by an earlier one's event.
  passing_ = true;
  animatorScratch_.assign(animators_.begin(), animators_.end());
  for (Animator* a : animatorScratch_)
    if (a->registered_) a->Step(dt);
  skeletonScratch_.assign(skeletons_.begin(), skeletons_.end());
  for (SkeletonAnimation* s : skeletonScratch_)
    if (s->registered_) s->Step(dt);
  passing_ = false;
}

}  // namespace lc

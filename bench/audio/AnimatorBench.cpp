// Animation benchmark: a frame of many animators with keyed tracks and events, and skeletal
// cats walking.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"

namespace {

void BM_AnimatorFrame(benchmark::State& state) {
  std::string err;
  lc::Engine::Get().Init(nullptr, {}, err);
  for (int i = 0; i < 200; ++i) {
    lc::GameObject& o = lc::GameObject::Create("dog");
    // Held inactive until the child and the controller name are in place, so activation finds a
    // complete object; the Move parameter is set only after that.
    o.SetActive(false);
    lc::GameObject::Create("Model", &o);
    auto& a = o.AddComponent<lc::Animator>();
    a.controller = "Dog";
    o.SetActive(true);
    // Even i gives true, so 100 of the 200 animators have Move set and 100 do not.
    a.SetBool("Move", i % 2 == 0);
  }
  for (int i = 0; i < 20; ++i) {
    lc::GameObject& o = lc::GameObject::Create("cat");
    o.SetActive(false);
    auto& s = o.AddComponent<lc::SkeletonAnimation>();
    s.skeletonData = "Cat_MaoDie";
    s.startingAnimation = "walk";
    o.SetActive(true);
  }
  // One frame runs before the scope opens, keeping first-frame work out of the allocs counter.
  lc::Engine::Get().Frame(1 / 60.f);
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) lc::Engine::Get().Frame(1 / 60.f);
  }
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_AnimatorFrame)->Name("Animator/Frame");

}  // namespace

// The cat's share of a frame: steering, running, power and hunger, the ground probe and the
// body animation, with the real skin template on a flat ground. Warm frames must not touch the
// heap (the cat's voice line, every 8 to 12 s, is a sound event and is switched off here).
#include <cmath>
#include <string>

#include "AllocCounter.h"
#include "cat/CatControl.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"

namespace {

struct CatWorld {
  CatWorld() {
    lc::Log::SetEcho(false);
    std::string err;
    lc::Engine::Get().Init(nullptr, {}, err);
    res = &lc::GameObject::Create("ResControl").AddComponent<ResControl>();
    res->Init(nullptr, nullptr, nullptr);
    for (int i = 0; i < 30 && res->dic_audioClip.empty(); ++i) Frame();
    lc::GameObject& ground = lc::GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<lc::BoxCollider>().size = {400, 1, 400};
    lc::GameObject* o = res->GetObjByName("Cat000");
    o->transform().SetPosition({0, 0.8f, 0});
    o->SetActive(true);
    cat = o->GetComponent<CatControl>();
    cat->CatVoiceList.clear();
    cat->HungryGain = cat->HungryGainInDash = 0;  // a cat that never starves
    cat->Born();
  }
  ~CatWorld() { lc::Engine::Get().Shutdown(); }
  static void Frame() { lc::Engine::Get().Frame(1.0f / 60.0f); }
  // Circles, running for two seconds in every four.
  void Steer(int frame) {
    const float a = static_cast<float>(frame) * 0.01f;
    lc::Input::Get().SetStick({std::cos(a), std::sin(a)});
    cat->ClickAcclerate((frame / 120) % 2 == 0);
  }
  ResControl* res = nullptr;
  CatControl* cat = nullptr;
};

void BM_CatFrame(benchmark::State& state) {
  CatWorld w;
  int frame = 0;
  for (; frame < 600; ++frame) {
    w.Steer(frame);
    CatWorld::Frame();
  }
  lc::bench::AllocScope allocs(state);
  for (auto _ : state) {
    w.Steer(frame++);
    CatWorld::Frame();
  }
  benchmark::DoNotOptimize(w.cat->power);
}
BENCHMARK(BM_CatFrame)->Name("Cat/WalkAndRunFrame");

}  // namespace

// Handing objects out of a warm pool and giving them back must not touch the heap: the lane
// stream does this for every lane, tree and car during play.
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/app/Engine.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "resources/ResControl.h"

namespace {

struct PoolWorld {
  PoolWorld() {
    lc::Log::SetEcho(false);
    std::string err;
    lc::Engine::Get().Init(nullptr, {}, err);
    thing.root = lc::TemplateNode::Parse(lc::json::parse(R"({ "name": "Thing" })"), "bench");
    res = &lc::GameObject::Create("ResControl").AddComponent<ResControl>();
    res->dic_template["Thing"] = &thing;
    content = &lc::GameObject::Create("Lane");
  }
  ~PoolWorld() { lc::Engine::Get().Shutdown(); }
  lc::ObjectTemplate thing;
  ResControl* res = nullptr;
  lc::GameObject* content = nullptr;
};

// One object out under a lane, shown, and back.
void BM_PoolHandOutGiveBack(benchmark::State& state) {
  PoolWorld w;
  for (int i = 0; i < 4; ++i) w.res->Reycle(*w.res->GetObjByName("Thing", w.content));
  lc::bench::AllocScope allocs(state);
  for (auto _ : state) {
    lc::GameObject* o = w.res->GetObjByName("Thing", w.content);
    o->SetActive(true);
    w.res->Reycle(*o);
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BM_PoolHandOutGiveBack)->Name("Pool/HandOutGiveBack");

// A lane's worth of objects out at once, then all back, as a recycled lane does.
void BM_PoolHandOutGiveBackBatch(benchmark::State& state) {
  PoolWorld w;
  const int n = static_cast<int>(state.range(0));
  std::vector<lc::GameObject*> out(static_cast<size_t>(n));
  for (int round = 0; round < 2; ++round) {
    for (auto& o : out) o = w.res->GetObjByName("Thing", w.content);
    for (auto* o : out) w.res->Reycle(*o);
  }
  lc::bench::AllocScope allocs(state);
  for (auto _ : state) {
    for (auto& o : out) {
      o = w.res->GetObjByName("Thing", w.content);
      o->SetActive(true);
    }
    for (auto* o : out) w.res->Reycle(*o);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolHandOutGiveBackBatch)->Name("Pool/HandOutGiveBackBatch")->Arg(64);

}  // namespace

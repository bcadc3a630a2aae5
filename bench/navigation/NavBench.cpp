// A dog walking 200 frames across a ground area with obstacles, the agent's per-frame work only.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace lc::bench {
namespace {

void BM_NavAgentWalk(benchmark::State& state) {
  std::string err;
  Engine::Get().Init(nullptr, {}, err);
  GameObject& area = GameObject::Create("area");
  area.SetActive(false);
  area.AddComponent<NavMeshSurface>().walkable = {{{0, -0.5f, 30}, {60, 1, 60}}};
  for (int i = 0; i < 12; ++i) {  // parked cars and sheds to walk around
    GameObject& o = GameObject::Create("obstacle", &area);
    // Four columns by three rows: i = 6 gives x = -25 + 2 * 15 = 5 and z = 10 + 1 * 15 = 25.
    o.transform().SetLocalPosition({-25 + (i % 4) * 15.0f, 1, 10 + (i / 4) * 15.0f});
    o.AddComponent<NavMeshObstacle>().size = {6, 2, 3};
  }
  area.SetActive(true);
  GameObject& dog = GameObject::Create("dog");
  auto& agent = dog.AddComponent<NavMeshAgent>();
  agent.speed = 6;
  // Engine::Frame is not called here, so the time step is set by hand for the direct agent.Update
  // calls.
  Time::Get().deltaTime = 1 / 60.0f;
  {
    AllocScope allocs(state);
    for (auto _ : state) {
      // Restarts each iteration from the same corner. With speed 6 in units per second, 200 steps
      // of 1/60 s cover at most about 20 units, while the goal is about 79 away in a straight
      // line, so the walk is cut off before arrival.
      agent.Warp({-28, 0, 2});
      agent.SetDestination({28, 0, 58});
      for (int i = 0; i < 200; ++i) agent.Update();
      benchmark::DoNotOptimize(dog.transform().position());
    }
  }
  state.counters["metres"] = glm::length(dog.transform().position() - glm::vec3(-28, 0, 2));
  Engine::Get().Shutdown();
}
BENCHMARK(BM_NavAgentWalk)->Name("Nav/AgentWalk")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc::bench

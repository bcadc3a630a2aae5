// A busy stretch of the lane stream: 1,500 static volumes (ground slabs, trees, stones),
// 150 trigger volumes moved by code (cars crossing) and 20 dynamic bodies resting on the ground.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace lc::bench {
namespace {

struct StreamScene {
  std::vector<Transform*> cars;
  PhysicsSystem* physics = nullptr;
  int frame = 0;

  StreamScene() {
    std::string err;
    Engine::Get().Init(nullptr, {}, err);
    physics = &PhysicsSystem::Get();
    int statics = 0;
    // 100 lanes of 3 m along Z, each a ground slab and 14 obstacles.
    for (int lane = 0; lane < 100; ++lane) {
      float z = lane * 3.0f;
      GameObject& ground = GameObject::Create("ground");
      ground.transform().SetPosition({0, -0.5f, z + 1.5f});
      ground.AddComponent<BoxCollider>().size = {60, 1, 3};
      ++statics;
      for (int k = 0; k < 14; ++k, ++statics) {
        GameObject& tree = GameObject::Create("tree");
        tree.transform().SetPosition({-28 + k * 4.0f + (lane % 3), 1, z + 1.5f});
        tree.AddComponent<BoxCollider>().size = {0.8f, 2, 0.8f};
      }
    }
    for (int i = 0; i < 150; ++i) {
      GameObject& car = GameObject::Create("car");
      car.transform().SetPosition({-30 + (i * 7) % 60, 0.75f, (i % 100) * 3.0f + 1.5f});
      auto& c = car.AddComponent<BoxCollider>();
      c.size = {2, 1.5f, 1.2f};
      c.isTrigger = true;
      cars.push_back(&car.transform());
    }
    for (int i = 0; i < 20; ++i) {
      GameObject& cat = GameObject::Create("cat");
      cat.transform().SetPosition({-9.5f + i, 0.3f, 4.5f + i * 3.0f});
      cat.AddComponent<SphereCollider>().radius = 0.3f;
      cat.AddComponent<Rigidbody>().freezeRotation = true;
    }
    (void)statics;
    for (int i = 0; i < 50; ++i) Step();  // settle, fill Bullet's pools
  }
  ~StreamScene() { Engine::Get().Shutdown(); }

  void Step() {
    ++frame;
    for (size_t i = 0; i < cars.size(); ++i) {
      glm::vec3 p = cars[i]->position();
      p.x += 0.2f;  // 10 m/s
      if (p.x > 30) p.x -= 60;
      cars[i]->SetPosition(p);
    }
    physics->FixedStep(0.02f);
    physics->AfterFixedStep();
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  StreamScene scene;
  {
    AllocScope allocs(state);
    for (auto _ : state) scene.Step();
  }
  state.counters["volumes"] = scene.physics->volumeCount();
}
BENCHMARK(BM_PhysicsStep)->Name("Physics/Step")->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
  StreamScene scene;
  size_t hits = 0;
  {
    AllocScope allocs(state);
    for (auto _ : state) {
      // The cat's ground probe: 0.7 m straight down from its position.
      const auto& h = Physics::RaycastAll({0.5f, 0.5f, 31.5f}, {0, -1, 0}, 0.7f);
      hits = h.size();
      benchmark::DoNotOptimize(h.data());
    }
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PhysicsRaycast)->Name("Physics/Raycast")->Unit(benchmark::kMicrosecond);

void BM_PhysicsSphereCast(benchmark::State& state) {
  StreamScene scene;
  size_t hits = 0;
  {
    AllocScope allocs(state);
    for (auto _ : state) {
      // The hiss: a 10 m sphere swept 1 m down from the cat, every layer.
      const auto& h = Physics::SphereCastAll({0, 0.5f, 30}, 10, {0, -1, 0}, 1);
      hits = h.size();
      benchmark::DoNotOptimize(h.data());
    }
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PhysicsSphereCast)->Name("Physics/SphereCast")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc::bench

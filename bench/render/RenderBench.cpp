// Render/…: the cost of drawing a busy lane stream: about 1,500 objects (lane strips, trees,
// stones, bushes, moving cars) seen by a follow-style camera, with particles. Render/Stream
// draws through the desktop backend on SDL's offscreen driver (software GL here, so its time is
// reported, not judged), with blob shadows or (Render/StreamShadowMap) the sun's shadow map,
// or at half render scale (Render/StreamHalfScale: the world drawn smaller and stretched over
// the window); Render/Collect is the CPU side alone, headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace {

// What the benchmarks need back from the built scene. The car transforms belong to their
// GameObjects, so the pointers must not be used once the engine has shut down; `objects` leaves
// out the camera, sun and particle emitter.
struct Stream {
  std::vector<lc::Transform*> cars;
  int objects = 0;
};

// Lays 68 one-metre lanes, z from -8 to 59. By the kind test below, 17 are road with 5 cars each,
// 3 are water with 6 logs each and 48 are grass with up to 29 scenery pieces each. Strips
// included, that comes to roughly 1,490 objects. The engine must be initialised first.
Stream BuildStream(bool shadowMap = false) {
  Stream s;
  lc::GameObject& cam = lc::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({2, 9, -10});
  cam.transform().SetEulerAngles({40, -10, 0});
  lc::Camera& camera = cam.AddComponent<lc::Camera>();
  camera.fieldOfView = 45;
  camera.farClipPlane = 200;
  lc::GameObject& sun = lc::GameObject::Create("Sun");
  sun.transform().SetEulerAngles({55, -60, 0});
  sun.AddComponent<lc::Light>();
  lc::GameObject::Create("Look").AddComponent<lc::RenderSettings>().shadowMap = shadowMap;

  const char* scenery[] = {"TreePine", "TreeBox", "Stone", "Bush"};
  // A fixed seed gives the same scenery on every run, so timings stay comparable. Unsigned
  // arithmetic wraps by definition, and the shift drops the low bits, which repeat quickly in a
  // generator of this form.
  uint32_t rng = 12345;
  auto next = [&rng]() {
    rng = rng * 1664525u + 1013904223u;
    return rng >> 8;
  };
  for (int z = -8; z < 60; ++z) {
    lc::GameObject& lane = lc::GameObject::Create("Lane");
    lane.transform().SetPosition({0, 0, float(z)});
    // Road wins where both patterns match: z = 17 gives 17 % 7 = 3 and 17 % 11 = 6, and becomes
    // road. Remainders of negative z are zero or negative, so the lanes behind the origin are all
    // grass.
    int kind = (z % 7 == 3 || z % 7 == 4) ? 1 : (z % 11 == 6 ? 2 : 0);
    auto& strip = lane.AddComponent<lc::MeshRenderer>();
    strip.model = kind == 1   ? "RoadStrip"
                  : kind == 2 ? "WaterStrip"
                              : (z % 2 ? "GrassStrip" : "GrassStripDark");
    strip.castShadow = false;
    s.objects++;
    if (kind == 1) {
      for (int i = 0; i < 5; ++i) {
        lc::GameObject& car = lc::GameObject::Create("Car", &lane);
        car.transform().SetLocalPosition({float(i * 8 - 16), 0, 0.5f});
        car.AddComponent<lc::MeshRenderer>().model = "Car";
        s.cars.push_back(&car.transform());
        s.objects++;
      }
    } else if (kind == 2) {
      for (int i = 0; i < 6; ++i) {
        lc::GameObject& log = lc::GameObject::Create("Log", &lane);
        log.transform().SetLocalPosition({float(i * 6 - 15), 0, 0.5f});
        log.AddComponent<lc::MeshRenderer>().model = "Log";
        s.objects++;
      }
    } else {
      for (int x = -14; x <= 14; ++x) {
        // Leaves about one slot in twenty empty. An empty slot uses one random number and a filled
        // one three, so an added or removed draw changes all the scenery after it.
        if (next() % 100 >= 95) continue;
        lc::GameObject& o = lc::GameObject::Create("Scenery", &lane);
        o.transform().SetLocalPosition({float(x), 0, 0.5f});
        o.transform().SetLocalEulerAngles({0, float(next() % 90), 0});
        o.AddComponent<lc::MeshRenderer>().model = scenery[next() % 4];
        s.objects++;
      }
    }
  }
  lc::GameObject& fx = lc::GameObject::Create("Sparks");
  fx.transform().SetPosition({0, 0.5f, 2});
  auto& ps = fx.AddComponent<lc::ParticleSystem>();
  ps.loop = true;
  ps.burstCount = 60;
  ps.rateOverTime = 30;
  return s;
}

// Places each car from its index and the frame alone, so no error builds up. Index modulo 5
// recovers the slot because cars were stored five to a lane. Car 7 at frame 10 has slot 2, base x
// = 0, plus (10 + 49) % 40 = 19 steps of 0.05, giving 0.95; after 39 steps it jumps back to its
// base.
void MoveCars(Stream& s, int frame) {
  for (size_t i = 0; i < s.cars.size(); ++i) {
    glm::vec3 p = s.cars[i]->localPosition();
    p.x = float(int(i % 5) * 8 - 16) + float((frame + int(i) * 7) % 40) * 0.05f;
    s.cars[i]->SetLocalPosition(p);
  }
}

void BM_RenderStream(benchmark::State& state, bool shadowMap, float renderScale) {
  // Must come before Init, since SDL picks its video driver when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  lc::Screen::SetSize(1280, 720);
  lc::DesktopOptions options;
  options.vsync = false;
  options.fixedFrameSeconds = 1.0f / 60.0f;
  std::string err;
  if (!lc::Engine::Get().Init(lc::MakeDesktopBackend(options), {}, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  lc::Engine::Get().System<lc::RenderSystem>().SetRenderScale(renderScale);
  Stream s = BuildStream(shadowMap);
  int frame = 0;
  // Ten uncounted frames take the first-use work; `frame` then runs on, so the cars continue
  // without a jump.
  for (int i = 0; i < 10; ++i) {
    MoveCars(s, frame++);
    lc::Engine::Get().Frame(1.0f / 60.0f);
  }
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) {
      MoveCars(s, frame++);
      lc::Engine::Get().Frame(1.0f / 60.0f);
    }
  }
  // Read before Shutdown, as the render system belongs to the engine.
  const lc::RenderStats& st = lc::Engine::Get().System<lc::RenderSystem>().stats();
  state.counters["objects"] = s.objects;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["drawn"] = st.meshInstances;
  state.counters["culled"] = st.culled;
  state.counters["particles"] = st.particles;
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  lc::Engine::Get().Shutdown();
}
// Wall-clock time also sets the base of the fps rate: 120 iterations in 2 s report 60.
BENCHMARK_CAPTURE(BM_RenderStream, blobs, false, 1.0f)
    ->Name("Render/Stream")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderStream, shadowMap, true, 1.0f)
    ->Name("Render/StreamShadowMap")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderStream, halfScale, false, 0.5f)
    ->Name("Render/StreamHalfScale")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Calls CollectBatches directly and never runs an engine frame, so the time covers only moving the
// cars and collecting.
void BM_RenderCollect(benchmark::State& state) {
  std::string err;
  if (!lc::Engine::Get().Init(nullptr, {}, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Stream s = BuildStream();
  lc::RenderSystem& rs = lc::Engine::Get().System<lc::RenderSystem>();
  // Dereferenced unchecked, so BuildStream must have made the camera already.
  lc::Camera& cam = *lc::Camera::main();
  int frame = 0;
  MoveCars(s, frame++);
  // One pass outside the count, so that first-time allocations are not charged to the iterations.
  rs.CollectBatches(cam);
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) {
      MoveCars(s, frame++);
      rs.CollectBatches(cam);
      benchmark::DoNotOptimize(rs.batches().data());
    }
  }
  state.counters["objects"] = s.objects;
  state.counters["batches"] = double(rs.batches().size());
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_RenderCollect)->Name("Render/Collect")->Unit(benchmark::kMicrosecond);

}  // namespace

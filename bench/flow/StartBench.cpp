// What a player waits for between runs: from the title's Start button, and from the death
// screen's Restart, to the end of the first frame of the new run (the real game on the headless
// backend, frames back to back, so the figure is the work alone). Each round starts from the
// title, restarts once from the death screen and goes back to the title by its menu button; the
// first start after boot (pools and assets still cold) is kept apart from the later ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cat/CatControl.h"
#include "data/SaveInfo.h"
#include "platform/app/Backend.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/widgets/WidgetSystem.h"
#include "run/RoundControl.h"
#include "ui/TitleSceneControl.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

template <class F>
bool StepUntil(F done, int limit = 1200) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    lc::Engine::Get().Frame(kFrame);
  }
  return done();
}

bool TitleUp() {
  return lc::SceneManager::Get().ActiveSceneName() == "Title" &&
         !lc::SceneManager::Get().HasPending() && TitleSceneControl::Instance.IsValid();
}

// A run other than `before` (gone, or none) is on with its cat.
bool RunUp(const lc::Ref<RoundControl>& before) {
  RoundControl* r = RoundControl::Instance.Get();
  return r && !before.IsValid() && r->isActive && r->Cat.IsValid() &&
         !lc::SceneManager::Get().HasPending();
}

// Milliseconds from clicking `path` to the end of the first frame of a new run.
double ClickToRun(const std::string& path) {
  const lc::Ref<RoundControl> before = RoundControl::Instance;
  const Clock::time_point t0 = Clock::now();
  if (!lc::Engine::Get().System<lc::WidgetSystem>().Click(path)) return -1;
  if (!StepUntil([&] { return RunUp(before); })) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool ShowDeathScreen() {
  auto* cat = dynamic_cast<CatControl*>(RoundControl::Instance->Cat.Get());
  if (!cat) return false;
  cat->Dead("淹死");
  return StepUntil([] {
    lc::GameObject* list = lc::WidgetSystem::FindPath("Canvas/ResultList");
    lc::GameObject* button = lc::WidgetSystem::FindPath("Canvas/ResultList/RestartBtn");
    return list && list->activeInHierarchy() && button && button->activeInHierarchy();
  });
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

void BM_StartAndRestart(benchmark::State& state) {
  lc::Log::SetEcho(false);
  namespace fs = std::filesystem;
  const std::string dataDir =
      (fs::temp_directory_path() / ("lanecat-bench-start-" + std::to_string(::getpid()))).string();
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  lc::json save = lc::json::parse(SaveInfo::NewRecord().ToJson());
  save["playTimes"] = 3;  // a veteran: no tutorial
  std::string err;
  lc::Files::WriteAllText(lc::Files::Join(dataDir, "GameSaveData.json"), save.dump(2), err);
  lc::EngineConfig config;
  config.dataPath = dataDir;
  config.seed = 7;
  bool ok = lc::Engine::Get().Init(std::make_unique<lc::Backend>(), config, err);
  if (ok) {
    lc::SceneManager::Get().LoadSceneAsync("Boot");
    ok = StepUntil(TitleUp);
  }
  // Two seconds on the title, as a player's first look; the background work begun there (the
  // areas' navigation meshes) ends before anything is timed.
  for (int i = 0; ok && i < 120; ++i) lc::Engine::Get().Frame(kFrame);
  if (ok) lc::NavMesh::WaitForBackgroundBuild();
  std::vector<double> starts, restarts;
  double first = -1;
  for (auto _ : state) {
    if (!ok) break;
    const double start = ClickToRun("Canvas/MainPanel/StartBtn");
    ok = start >= 0 && ShowDeathScreen();
    const double restart = ok ? ClickToRun("Canvas/ResultList/RestartBtn") : -1;
    ok = ok && restart >= 0 && ShowDeathScreen();
    ok = ok && lc::Engine::Get().System<lc::WidgetSystem>().Click("Canvas/ResultList/MenuBtn") &&
         StepUntil(TitleUp);
    for (int i = 0; ok && i < 120; ++i) lc::Engine::Get().Frame(kFrame);
    if (!ok) break;
    if (first < 0)
      first = start;
    else
      starts.push_back(start);
    restarts.push_back(restart);
  }
  lc::Engine::Get().Shutdown();
  fs::remove_all(dataDir);
  if (!ok) {
    state.SkipWithError("a start, a death or a restart did not come");
    return;
  }
  state.counters["first_start_ms"] = first;
  state.counters["start_ms"] = Median(starts);
  state.counters["start_max_ms"] =
      starts.empty() ? 0 : *std::max_element(starts.begin(), starts.end());
  state.counters["restart_ms"] = Median(restarts);
  state.counters["restart_max_ms"] = *std::max_element(restarts.begin(), restarts.end());
}

BENCHMARK(BM_StartAndRestart)
    ->Name("Flow/StartAndRestart")
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace

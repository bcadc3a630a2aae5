// A whole frame of the real game in a run: boot, the play scene with its real assets on the
// headless backend, and an invulnerable cat driven forward (running two seconds in every five,
// sidestepping whatever blocks it) so lanes keep being laid, activated and recycled. Each frame is
// timed on its own for the median and 99th percentile; warm frames must not touch the heap and
// the resident memory must stay flat over ten minutes of game time. The ground variant keeps the
// cat circling inside a park at the top tier, hunted all the while by three dogs; the park
// variant by as many dogs as its argument.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "cat/CatControl.h"
#include "creatures/Dog.h"
#include "data/SaveInfo.h"
#include "flow/PlayScenesControl.h"
#include "lanes/LineBase.h"
#include "platform/app/Backend.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMesh.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 3600;       // a minute: pools filled, every lane kind seen
constexpr int kMeasuredFrames = 36000;  // 10 minutes of game time
constexpr float kTopTierScore = 3000;   // at or above the last tier's threshold

// Objects the resource pools have made so far, in use or waiting.
double PooledObjects() {
  ResControl* res = ResControl::instance.Get();
  if (!res) return 0;
  size_t n = res->activeObjectList.size();
  for (auto& [name, list] : res->pools) n += list.size();
  return static_cast<double>(n);
}

// Objects the pools have made so far per name (handed out ones by their current name).
std::map<std::string, int> PooledByName() {
  std::map<std::string, int> n;
  ResControl* res = ResControl::instance.Get();
  if (!res) return n;
  for (auto& ref : res->activeObjectList)
    if (lc::GameObject* o = ref.Get()) n[o->name()] += 1;
  for (auto& [name, list] : res->pools) n[name] += static_cast<int>(list.size());
  return n;
}

// Names whose pools grew between two counts, for finding what "pool_growth" counts.
void ReportPoolGrowth(const char* bench, const std::map<std::string, int>& before,
                      const std::map<std::string, int>& after) {
  std::string grew;
  for (const auto& [name, count] : after) {
    auto it = before.find(name);
    const int was = it == before.end() ? 0 : it->second;
    if (count > was) grew += " " + name + " +" + std::to_string(count - was);
  }
  if (!grew.empty()) std::fprintf(stderr, "%s: pools grew:%s\n", bench, grew.c_str());
}

// Kilobytes of a "Vm...:" line of /proc/self/status.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// Steers like a player holding the stick forward: runs two seconds in every five and, when the
// cat has made no headway for half a second (a tree, a stone, a parked car), walks sideways for
// a moment. It keeps sidestepping the same way until it is far out to that side, so that it
// gets round a wide obstacle instead of rocking in front of it.
struct Driver {
  const std::string runButton = "Run";
  CatControl* cat = nullptr;
  int frame = 0;
  float lastZ = 0;
  int stuckFrames = 0, sideFrames = 0;
  float side = 1;
  bool circle = false;  // walk after a point going round `centre` instead of forward
  glm::vec3 centre{0.0f};

  void Apply() {
    lc::Input& input = lc::Input::Get();
    ++frame;
    if (!cat) return;
    if (circle) {  // a turn of 10 m radius in 16 s, a little slower than the cat walks
      const float a = static_cast<float>(frame) * kFrame * 2 * glm::pi<float>() / 16;
      const glm::vec3 to = centre + 10.0f * glm::vec3(std::sin(a), 0, std::cos(a));
      const glm::vec3 d = to - cat->transform().position();
      const float len = std::sqrt(d.x * d.x + d.z * d.z);
      input.SetStick(len > 0.3f ? glm::vec2(d.x, d.z) / len : glm::vec2(0));
      return;
    }
    const glm::vec3 at = cat->transform().position();
    const float z = at.z;
    if (sideFrames > 0) {
      --sideFrames;
    } else if (z - lastZ < 0.02f) {
      if (++stuckFrames > 30) {
        stuckFrames = 0;
        sideFrames = 40;
        if (at.x * side > 20) side = -side;
      }
    } else {
      stuckFrames = 0;
    }
    lastZ = z;
    input.SetStick(sideFrames > 0 ? glm::vec2(side, 0.3f) : glm::vec2(0, 1));
    const bool run = frame % 300 < 120;
    if (run != input.GetButton(runButton)) input.SetButton(runButton, run);
  }
};

// The headless backend, with the driver applied where a player's input would arrive.
class DrivenBackend : public lc::Backend {
 public:
  explicit DrivenBackend(Driver& d) : driver_(d) {}
  bool PollEvents() override {
    driver_.Apply();
    return true;
  }

 private:
  Driver& driver_;
};

struct PlayWorld {
  explicit PlayWorld(bool topTier, bool ground = false, int dogs = -1) {
    lc::Log::SetEcho(false);
    namespace fs = std::filesystem;
    dataDir =
        (fs::temp_directory_path() / ("lanecat-bench-" + std::to_string(::getpid()))).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    lc::json save = lc::json::parse(SaveInfo::NewRecord().ToJson());
    save["playTimes"] = 3;  // a veteran: no tutorial
    std::string err;
    lc::Files::WriteAllText(lc::Files::Join(dataDir, "GameSaveData.json"), save.dump(2), err);

    CatControl::invulnerable = true;
    lc::EngineConfig config;
    config.dataPath = dataDir;
    config.seed = 7;
    ok = lc::Engine::Get().Init(std::make_unique<DrivenBackend>(driver), config, err);
    if (!ok) return;
    lc::SceneManager::Get().LoadSceneAsync("Boot");
    ok = StepUntil([] {
      return lc::SceneManager::Get().ActiveSceneName() == "Title" &&
             !lc::SceneManager::Get().HasPending();
    });
    if (!ok) return;
    ResControl::instance->GoPlayScene();
    ok = StepUntil([] {
      RoundControl* r = RoundControl::Instance.Get();
      return r && r->isActive && r->Cat.Get();
    });
    if (!ok) return;
    // Boot work on the worker (the areas' navigation meshes, begun once the title had been
    // drawn) ends before anything is counted.
    lc::NavMesh::WaitForBackgroundBuild();
    round = RoundControl::Instance.Get();
    driver.cat = dynamic_cast<CatControl*>(round->Cat.Get());
    ok = driver.cat != nullptr;
    if (!ok) return;
    // Ten minutes would starve the cat; a starved cat cannot run, which is not what is measured.
    driver.cat->HungryGain = driver.cat->HungryGainInDash = driver.cat->HungryGainInWater = 0;
    if (topTier) {
      round->playScore = kTopTierScore;
      round->FreshDifficultInfo();
    }
    if (dogs >= 0) {
      // As many dogs as asked, one a second: the tier's own limit and pace set aside.
      for (DifficultInfo* tier :
           {&round->Easy, &round->Middle, &round->Hard, &round->NightMare, &round->ISeeYou}) {
        tier->MaxDog = dogs;
        tier->DogCreateDelay = 1;
      }
      round->DogList.reserve(static_cast<size_t>(dogs));
      if (lc::GameObject* road = round->RoadContent.Get())
        road->ReserveChildren(road->children().size() + 2 * static_cast<size_t>(dogs));
    }
    if (ground) {
      // A park ahead of the cat, the cat in it away from the electric box: the top tier's three
      // dogs come one after another and never stop hunting the cat, which never dies.
      LineBase* park = round->CreateLine("Map_Park", false);
      ok = park != nullptr;
      if (!ok) return;
      driver.circle = true;
      driver.centre = park->transform().position() + glm::vec3(0, 0, 30);  // round the fountain
      driver.cat->transform().SetPosition(driver.centre + glm::vec3(0, 0.8f, 10));
    }
  }
  ~PlayWorld() {
    lc::Engine::Get().Shutdown();
    CatControl::invulnerable = false;
    std::filesystem::remove_all(dataDir);
  }
  template <class F>
  static bool StepUntil(F done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      lc::Engine::Get().Frame(kFrame);
    }
    return done();
  }

  Driver driver;
  std::string dataDir;
  RoundControl* round = nullptr;
  bool ok = false;
};

// Dogs of the run hunting the cat at this moment.
double ChasingDogs(const RoundControl& round) {
  double n = 0;
  for (auto& ref : round.DogList)
    if (auto* dog = dynamic_cast<Dog*>(ref.Get()); dog && std::string(dog->State()) == "chasing")
      n += 1;
  return n;
}

void RunFrames(benchmark::State& state, const char* name, bool topTier, bool ground = false,
               int dogs = -1) {
  PlayWorld w(topTier, ground, dogs);
  if (!w.ok) {
    state.SkipWithError("the play scene did not start");
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) lc::Engine::Get().Frame(kFrame);
  if (!w.round->isActive || !w.driver.cat->isAlive) {
    state.SkipWithError("the run ended during warm-up");
    return;
  }
  std::vector<double> us;
  us.reserve(static_cast<size_t>(kMeasuredFrames));
  const float startZ = w.driver.cat->transform().position().z;
  const long rssBefore = StatusKb("VmRSS");
  const double objectsBefore = PooledObjects();
  const std::map<std::string, int> byNameBefore = PooledByName();
  uint64_t secondHalfStart = 0, secondHalfAllocs = 0;
  double chasing = 0;
  {
    lc::bench::AllocScope allocs(state);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
      if (us.size() == static_cast<size_t>(kMeasuredFrames / 2))
        secondHalfStart = lc::bench::AllocationCount();
      const Clock::time_point t0 = Clock::now();
      lc::Engine::Get().Frame(kFrame);
      const Clock::time_point t1 = Clock::now();
      if (us.size() < us.capacity())
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (ground) chasing += ChasingDogs(*w.round);
    }
    if (secondHalfStart) secondHalfAllocs = lc::bench::AllocationCount() - secondHalfStart;
  }
  // Set outside the counted span: a new counter is itself an allocation.
  if (secondHalfStart)
    state.counters["allocs_2nd_half"] =
        static_cast<double>(secondHalfAllocs) /
        static_cast<double>(us.size() - static_cast<size_t>(kMeasuredFrames / 2));
  const long rssAfter = StatusKb("VmRSS");
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us.empty() ? 0.0 : us[static_cast<size_t>(q * (us.size() - 1))];
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.empty() ? 0.0 : us.back();
  state.counters["peak_rss_mb"] = static_cast<double>(StatusKb("VmHWM")) / 1024.0;
  state.counters["rss_growth_mb"] = static_cast<double>(rssAfter - rssBefore) / 1024.0;
  // New pooled objects during the span: a kind drawn more often at once than ever before.
  state.counters["pool_growth"] = PooledObjects() - objectsBefore;
  ReportPoolGrowth(name, byNameBefore, PooledByName());
  state.counters["metres"] = w.driver.cat->transform().position().z - startZ;
  state.counters["score"] = w.round->playScore;
  state.counters["lanes"] = static_cast<double>(w.round->lines.size());
  if (ground) {
    state.counters["dogs"] = static_cast<double>(w.round->DogList.size());
    state.counters["dogs_chasing"] = chasing / static_cast<double>(std::max<size_t>(us.size(), 1));
  }
}

void BM_RunFrame(benchmark::State& state) { RunFrames(state, "Run/Frame", false); }
void BM_RunTopTierFrame(benchmark::State& state) { RunFrames(state, "Run/TopTierFrame", true); }
void BM_RunGroundDogsFrame(benchmark::State& state) {
  RunFrames(state, "Run/GroundDogsFrame", true, true);
}
// The park of Run/GroundDogsFrame with as many dogs as the argument (none, for what the
// park costs alone): what each dog adds.
void BM_RunParkDogs(benchmark::State& state) {
  RunFrames(state, "Run/ParkDogs", true, true, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_RunFrame)
    ->Name("Run/Frame")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunTopTierFrame)
    ->Name("Run/TopTierFrame")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunGroundDogsFrame)
    ->Name("Run/GroundDogsFrame")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunParkDogs)
    ->Name("Run/ParkDogs")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Arg(12)
    ->Arg(24)
    ->Iterations(kMeasuredFrames / 4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

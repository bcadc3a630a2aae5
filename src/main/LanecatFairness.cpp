// lanecat-fairness: whether a cat at walking speed can cross every block the lane stream lays,
// over many seeds. Boots the real game without a window, loads the play scene, then lays each
// seed's stream with the run's own grammar and templates (no frames are played) and judges
// every lane. Prints a table by lane kind and every lane that cannot be crossed; the exit
// status is 1 when there is one.
//   lanecat-fairness SEEDS [--first SEED] [--distance METRES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cat/CatControl.h"
#include "cat/ColliderInfoSender.h"
#include "platform/app/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"
#include "sim/Fairness.h"

namespace {

constexpr const char* kUsage = "usage: lanecat-fairness SEEDS [--first SEED] [--distance METRES]";

bool StepUntil(bool (*done)(), int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    lc::Engine::Get().Frame(1.0f / 60.0f);
  }
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  long long seeds = -1, first = 1;
  double distance = 3000;
  auto number = [](const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *text != '\0' && *end == '\0' && out >= 0;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    double v = 0;
    if (a == "--first" || a == "--distance") {
      if (i + 1 >= argc || !number(argv[++i], v)) {
        std::fprintf(stderr, "lanecat-fairness: %s needs a number\n%s\n", a.c_str(), kUsage);
        return 2;
      }
      if (a == "--first")
        first = static_cast<long long>(v);
      else
        distance = v;
    } else if (seeds < 0 && number(a.c_str(), v) && v >= 1) {
      seeds = static_cast<long long>(v);
    } else {
      std::fprintf(stderr, "lanecat-fairness: unexpected %s\n%s\n", a.c_str(), kUsage);
      return 2;
    }
  }
  if (seeds <= 0) {
    std::fprintf(stderr, "lanecat-fairness: how many seeds?\n%s\n", kUsage);
    return 2;
  }

  // A data folder of its own, with a save that has seen the tutorial.
  std::string dir = (std::filesystem::temp_directory_path() / "lanecat-fairness-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::fprintf(stderr, "lanecat-fairness: cannot make a data folder\n");
    return 1;
  }
  std::string error;
  lc::Files::WriteAllText(lc::Files::Join(dir, "GameSaveData.json"), "{\"playTimes\": 3}", error);
  lc::Log::SetEcho(false);
  CatControl::invulnerable = true;

  lc::EngineConfig config;
  config.dataPath = dir;
  if (!lc::Engine::Get().Init(nullptr, config, error)) {
    std::fprintf(stderr, "lanecat-fairness: %s\n", error.c_str());
    return 1;
  }
  lc::SceneManager::Get().LoadSceneAsync("Boot");
  bool title = StepUntil(
      [] {
        return lc::SceneManager::Get().ActiveSceneName() == "Title" &&
               !lc::SceneManager::Get().HasPending();
      },
      1200);
  if (title && ResControl::instance) ResControl::instance->GoPlayScene();
  if (!title || !StepUntil([] { return RoundControl::Instance && RoundControl::Instance->isActive; },
                           1200)) {
    std::fprintf(stderr, "lanecat-fairness: the play scene never started\n");
    lc::Engine::Get().Shutdown();
    return 1;
  }

  // The cat of the run: its walking speed and the box that meets cars.
  RoundControl& rc = *RoundControl::Instance;
  FairnessCat cat;
  if (CatControl* c = rc.Cat.Get() ? rc.Cat->GetComponent<CatControl>() : nullptr) {
    cat.walkSpeed = c->moveSpeed;
    ColliderInfoSender* hit = c->TriggerInfo.Get();
    if (auto* box = hit ? hit->GetComponent<lc::BoxCollider>() : nullptr) {
      cat.width = box->size.x;
      cat.depth = box->size.z;
    }
  }

  FairnessChecker checker(rc, cat);
  FairnessChecker::Report report;
  for (long long s = first; s < first + seeds; ++s)
    checker.CheckSeed(static_cast<uint64_t>(s), float(distance), report);
  std::printf("cat: walks %.2f m/s, %.2f m wide, %.2f m deep; %.0f m of stream per seed\n",
              double(cat.walkSpeed), double(cat.width), double(cat.depth), distance);
  std::fputs(FairnessChecker::Format(report).c_str(), stdout);
  lc::Engine::Get().Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return report.unfair.empty() ? 0 : 1;
}

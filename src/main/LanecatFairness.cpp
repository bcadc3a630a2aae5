// lanecat-fairness: whether a cat at walking speed can cross every block the lane stream lays,
// over many seeds. Boots the real game without a window, loads the play scene, then lays each
// seed's stream with the run's own grammar and templates (no frames are played) and judges
// every lane. Prints a table by lane kind and every lane that cannot be crossed; the exit
// status is 1 when there is one.
//   lanecat-fairness SEEDS [--first SEED] [--distance METRES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cat/CatControl.h"
#include "cat/ColliderInfoSender.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "run/RoundControl.h"
#include "sim/Fairness.h"
#include "sim/HeadlessGame.h"

namespace {

constexpr const char* kUsage = "usage: lanecat-fairness SEEDS [--first SEED] [--distance METRES]";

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

  lc::Log::SetEcho(false);
  CatControl::invulnerable = true;  // the run stands still while its stream is relaid
  HeadlessGame game;
  std::string error;
  if (!game.Start(nullptr, 1, error)) {
    std::fprintf(stderr, "lanecat-fairness: %s\n", error.c_str());
    return 1;
  }

  // The cat of the run: its walking speed and the box that meets cars.
  RoundControl& rc = *RoundControl::Instance;
  FairnessCat cat;
  if (CatControl* c = rc.Cat.Get() ? rc.Cat->GetComponent<CatControl>() : nullptr) {
    cat.walkSpeed = c->moveSpeed;
    if (c->PowerLoseInWater > 0) cat.swimSeconds = c->DefaultMaxPower / c->PowerLoseInWater;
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
  return report.unfair.empty() ? 0 : 1;
}

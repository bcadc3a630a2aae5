// lanecat-soak: hours of autopilot play without a window, as fast as the machine runs it, with
// the process's memory and the frames' cost sampled every minute of game time. The autopilot
// plays again after each death, so scenes are reloaded and pools cleared over and over. Fails
// (status 1) when memory, frame cost or waiting tasks keep growing after the warm-up; a crash
// ends the process as crashes do. Beside the resident size it samples the heap: the bytes the
// game holds (in use) and the bytes the allocator keeps free for later, so that a step in the
// resident size tells growth (in use climbs) from fragmentation (only the free part climbs).
//   lanecat-soak HOURS [--seed N]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/tasks/Task.h"
#include "resources/ResControl.h"
#include "sim/Autopilot.h"
#include "sim/HeadlessGame.h"

namespace {

constexpr const char* kUsage = "usage: lanecat-soak HOURS [--seed N]";
constexpr long kFramesPerSample = 60 * 60;  // a minute of game time

// The headless backend, with the autopilot at the controls.
class PilotBackend : public lc::Backend {
 public:
  explicit PilotBackend(Autopilot& pilot) : pilot_(pilot) {}
  bool PollEvents() override {
    pilot_.Drive();
    return true;
  }

 private:
  Autopilot& pilot_;
};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
  double minute = 0, rss = 0, heap = 0, heapFree = 0, median = 0, p99 = 0;
  size_t runs = 0, objects = 0, tasks = 0;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

template <class F>
double Median(const std::vector<Sample>& s, size_t from, size_t to, F field) {
  std::vector<double> v;
  for (size_t i = from; i < to; ++i) v.push_back(field(s[i]));
  return Percentile(v, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  double hours = -1;
  unsigned long long seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    char* end = nullptr;
    if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') hours = -2;
    } else if (hours == -1) {
      hours = std::strtod(a.c_str(), &end);
      if (*end != '\0' || hours <= 0) hours = -2;
    } else {
      hours = -2;
    }
  }
  if (hours <= 0) {
    std::fprintf(stderr, "lanecat-soak: HOURS must be a positive number\n%s\n", kUsage);
    return 2;
  }

  lc::Log::SetEcho(false);
  Autopilot pilot(Autopilot::Options{true});
  HeadlessGame game;
  std::string error;
  if (!game.Start(std::make_unique<PilotBackend>(pilot), seed, error)) {
    std::fprintf(stderr, "lanecat-soak: %s\n", error.c_str());
    return 1;
  }

  const long total = long(hours * 3600 * 60);
  std::vector<Sample> samples;
  std::vector<double> costs;
  costs.reserve(kFramesPerSample);
  std::printf(
      "minute  rss MB  heap MB (in use, free)  frame ms (median, p99)  runs  pooled objects  "
      "waiting tasks\n");
  for (long f = 1; f <= total; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    lc::Engine::Get().Frame(1.0f / 60.0f);
    costs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (f % kFramesPerSample != 0 && f != total) continue;
    Sample s;
    s.minute = double(f) / kFramesPerSample;
    s.rss = ResidentMegabytes();
    const struct mallinfo2 heap = mallinfo2();
    s.heap = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    s.heapFree = double(heap.fordblks) / (1024.0 * 1024.0);
    s.p99 = Percentile(costs, 0.99);
    s.median = Percentile(costs, 0.5);
    s.runs = pilot.results().size();
    if (ResControl* res = ResControl::instance.Get()) {
      s.objects = res->activeObjectList.size();
      for (const auto& [name, pool] : res->pools) s.objects += pool.size();
    }
    s.tasks = lc::TaskScheduler::Get().WaitingCount();
    samples.push_back(s);
    costs.clear();
    std::printf("%6.0f  %6.1f  %7.1f %7.1f  %16.3f %8.3f  %4zu  %14zu  %13zu\n", s.minute, s.rss,
                s.heap, s.heapFree, s.median, s.p99, s.runs, s.objects, s.tasks);
    std::fflush(stdout);
  }

  // The first quarter (at most ten minutes) warms up: pools fill, caches settle. After that,
  // the last quarter must stay near the second.
  const size_t n = samples.size();
  const size_t warm = std::max<size_t>(1, std::min<size_t>(10, n / 4));
  if (n < warm + 2) {
    std::printf("too short to judge growth (%zu samples): pass\n", n);
    return 0;
  }
  const size_t mid = warm + (n - warm) / 2;
  auto rss = [](const Sample& s) { return s.rss; };
  auto heap = [](const Sample& s) { return s.heap; };
  auto heapFree = [](const Sample& s) { return s.heapFree; };
  auto cost = [](const Sample& s) { return s.median; };
  auto tasks = [](const Sample& s) { return double(s.tasks); };
  const double rss0 = Median(samples, warm, mid, rss), rss1 = Median(samples, mid, n, rss);
  const double heap0 = Median(samples, warm, mid, heap), heap1 = Median(samples, mid, n, heap);
  const double free0 = Median(samples, warm, mid, heapFree),
               free1 = Median(samples, mid, n, heapFree);
  const double cost0 = Median(samples, warm, mid, cost), cost1 = Median(samples, mid, n, cost);
  const double tasks0 = Median(samples, warm, mid, tasks), tasks1 = Median(samples, mid, n, tasks);
  bool ok = true;
  auto judge = [&](const char* what, double before, double after, double allowed) {
    bool grew = after > before + allowed;
    std::printf("%-13s %10.3f -> %10.3f  %s\n", what, before, after, grew ? "GROWS" : "steady");
    ok = ok && !grew;
  };
  std::printf("after the warm-up (%zu min), first half -> second half, medians:\n", warm);
  judge("rss MB", rss0, rss1, std::max(16.0, rss0 * 0.1));
  // What the game holds must not climb; memory the allocator keeps free is reported only.
  judge("heap in use MB", heap0, heap1, std::max(4.0, heap0 * 0.05));
  std::printf("%-13s %10.3f -> %10.3f  (kept free by the allocator: fragmentation, not growth)\n",
              "heap free MB", free0, free1);
  judge("frame ms", cost0, cost1, std::max(0.25, cost0 * 0.5));
  judge("waiting tasks", tasks0, tasks1, std::max(50.0, tasks0 * 0.5));
  std::printf("%zu runs played; %s\n", pilot.results().size(), ok ? "pass" : "FAIL");
  return ok ? 0 : 1;
}

// lanecat-sim: the real game without a window, for tests, benchmarks, soak runs and bug
// reports. Boots from the boot scene like the game, runs a number of frames at a fixed 60 fps
// with a seed and an optional input script, and can write a JSON Lines trace of every frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cat/CatControl.h"
#include "common/LanguageInfo.h"
#include "common/SkinInfo.h"
#include "flow/BestRuns.h"
#include "flow/Daily.h"
#include "main/AssetCheck.h"
#include "main/CommandLine.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/Trace.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/assets/SceneManager.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/backend/Recording.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "sim/Autopilot.h"
#include "sim/RunExport.h"

namespace {

constexpr const char* kUsage =
    "usage: lanecat-sim --frames F [--seed N] [--data-dir DIR] [--assets DIR] [--input SCRIPT]\n"
    "                   [--trace FILE] [--scene KEY | --daily DATE] [--invulnerable]\n"
    "                   [--autopilot] [--record FILE | --replay FILE] [--window]\n"
    "                   [--screenshot FILE --at SECONDS] [--check-assets] [--help]\n"
    "       lanecat-sim --export-best N [--data-dir DIR] --record FILE";

// A billion frames is more than half a year of play at 60 fps.
constexpr uint64_t kMaxFrames = 1000000000;

struct Options {
  long long frames = -1;
  unsigned long long seed = 1;
  std::string dataDir, assets, inputPath, tracePath, scene, screenshot, record, replay, daily;
  double screenshotAt = -1;
  bool window = false;
  bool invulnerable = false;
  bool autopilot = false;
  int exportBest = 0;  // the place of the kept run to write as a recording; 0: none
  bool checkAssets = false;
  bool help = false;
};

// Returns an empty string on success, or what was wrong.
std::string ParseArgs(int argc, char** argv, Options& o) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag given twice is a mistake whichever one was meant: neither wins silently.
    if (!given.insert(arg == "-h" ? "--help" : arg).second) return arg + " is given more than once";
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return !out.empty();
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      auto n = value(v) ? lc::cli::ParseWhole(v, 0, kMaxFrames) : std::nullopt;
      if (!n) return "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
      o.frames = static_cast<long long>(*n);
    } else if (arg == "--seed") {
      auto n = value(v) ? lc::cli::ParseWhole(v, 0, UINT64_MAX) : std::nullopt;
      if (!n) return "--seed needs a non-negative whole number";
      o.seed = *n;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return "--data-dir needs a folder";
    } else if (arg == "--assets") {
      if (!value(o.assets)) return "--assets needs a folder";
    } else if (arg == "--input") {
      if (!value(o.inputPath)) return "--input needs a file";
    } else if (arg == "--trace") {
      if (!value(o.tracePath)) return "--trace needs a file";
    } else if (arg == "--daily") {
      std::string day;
      if (!value(day) || !Daily::ParseDate(day)) return "--daily needs a date (YYYY-MM-DD)";
      o.daily = day;
    } else if (arg == "--scene") {
      if (!value(o.scene)) return "--scene needs a scene key";
    } else if (arg == "--invulnerable") {
      o.invulnerable = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--export-best") {
      auto n = value(v) ? lc::cli::ParseWhole(v, 1, BestRuns::kKept) : std::nullopt;
      if (!n) return "--export-best needs the place of a kept run, 1 to 5";
      o.exportBest = int(*n);
    } else if (arg == "--record" || arg == "--replay") {
      if (!value(arg == "--record" ? o.record : o.replay)) return arg + " needs a file";
    } else if (arg == "--window") {
      o.window = true;
    } else if (arg == "--check-assets") {
      o.checkAssets = true;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return "--screenshot needs a file";
    } else if (arg == "--at") {
      auto at = value(v) ? lc::cli::ParseNumber(v, 0, 86400) : std::nullopt;
      if (!at) return "--at needs a time in seconds from 0 to 86400";
      o.screenshotAt = *at;
    } else {
      return "unknown argument " + arg;
    }
  }
  if (o.help || o.checkAssets) return {};
  if (!o.replay.empty() && (o.autopilot || !o.inputPath.empty()))
    return "--replay plays the recorded input; it takes no --input or --autopilot";
  if (o.exportBest) {
    if (o.record.empty()) return "--export-best needs --record FILE to write";
    if (!o.replay.empty() || o.autopilot || !o.inputPath.empty() || !o.scene.empty() ||
        !o.daily.empty())
      return "--export-best plays the kept run; it takes no --replay, --input, --autopilot, "
             "--scene or --daily";
    if (o.frames < 0) o.frames = kMaxFrames;
  }
  if (o.frames < 0 && o.replay.empty()) return "--frames is required";
  if (!o.screenshot.empty() && o.screenshotAt < 0) return "--screenshot needs --at";
  if (o.screenshot.empty() && o.screenshotAt >= 0) return "--at needs --screenshot";
  if (!o.screenshot.empty()) o.window = true;
  return {};
}

int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "lanecat-sim: %s\n%s\n", problem.c_str(), kUsage);
  return 2;
}

// A backend (headless, or the desktop one with --window) with the input script applied at the
// start of each frame, after whatever the backend itself read.
class SimBackend : public lc::BackendWrapper {
 public:
  SimBackend(std::unique_ptr<lc::Backend> inner, lc::InputScript script, Autopilot* autopilot)
      : BackendWrapper(std::move(inner)), script_(std::move(script)), autopilot_(autopilot) {}
  bool PollEvents() override {
    bool go = inner_->PollEvents();
    script_.Apply(lc::Time::Get().unscaledTime);
    if (autopilot_) autopilot_->Drive();
    return go;
  }

 private:
  lc::InputScript script_;
  Autopilot* autopilot_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (std::string problem = ParseArgs(argc, argv, o); !problem.empty())
    return BadArguments(problem);
  if (o.help) {
    std::printf("%s\n", kUsage);
    return 0;
  }
  std::string assetError;
  std::string assetRoot = lc::cli::FindAssets(o.assets, assetError);
  if (assetRoot.empty()) {
    if (!o.assets.empty()) return BadArguments(assetError);
    std::fprintf(stderr, "lanecat-sim: %s\n", assetError.c_str());
    return 1;
  }
  if (!o.scene.empty() && !lc::cli::HasScene(assetRoot, o.scene))
    return BadArguments("no scene named " + o.scene);
  if (!o.daily.empty()) {
    if (!o.scene.empty()) return BadArguments("--daily and --scene do not go together");
    o.scene = Daily::SceneKey(o.daily);
  }
  if (o.checkAssets) return lc::cli::CheckAssets(assetRoot);

  lc::InputScript script;
  if (!o.inputPath.empty()) {
    std::string text, error;
    if (!lc::Files::ReadAllText(o.inputPath, text, error) || !script.Parse(text, error)) {
      return BadArguments(o.inputPath + ": " + error);
    }
  }

  std::ofstream trace;
  if (!o.tracePath.empty()) {
    trace.open(o.tracePath, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::fprintf(stderr, "lanecat-sim: cannot write %s\n", o.tracePath.c_str());
      return 1;
    }
  }

  // --export-best reads the kept run from the data folder (the player's own by default) and
  // plays it from its own save in a fresh folder, starting where it started.
  std::shared_ptr<const BestRun> kept;
  if (o.exportBest) {
    const std::string from = o.dataDir.empty() ? lc::Files::UserDataPath("lanecat", "lanecat")
                                               : o.dataDir;
    std::vector<std::shared_ptr<const BestRun>> runs;
    std::shared_ptr<const BestRun> daily;
    bool ghost = true;
    std::string error;
    if (!BestRuns::ReadFile(lc::Files::Join(from, BestRuns::kFileName), runs, daily, ghost,
                            error)) {
      std::fprintf(stderr, "lanecat-sim: %s\n", error.c_str());
      return 1;
    }
    if (size_t(o.exportBest) > runs.size()) {
      std::fprintf(stderr, "lanecat-sim: %zu runs are kept in %s\n", runs.size(), from.c_str());
      return 1;
    }
    kept = runs[size_t(o.exportBest - 1)];
    o.scene = RunExport::SceneKey(*kept);
    o.dataDir.clear();
  }

  // A run never touches the player's own save: without --data-dir it gets a fresh folder.
  if (!o.dataDir.empty()) {
    std::string error;
    if (!lc::Files::CheckWritableFolder(o.dataDir, error))
      return BadArguments("--data-dir: " + error);
  } else {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lanecat-sim-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      std::fprintf(stderr, "lanecat-sim: cannot make a data folder\n");
      return 1;
    }
    o.dataDir = buf.data();
  }
  if (kept && !kept->run.record.empty()) {
    std::string error;
    if (!lc::Files::WriteAllText(lc::Files::Join(o.dataDir, "GameSaveData.json"), kept->run.record,
                                 error)) {
      std::fprintf(stderr, "lanecat-sim: %s\n", error.c_str());
      return 1;
    }
  }

  // Reproducible wall clock: a fixed start that advances with unscaled game time. A replay
  // takes the recording's start, seed, scene and save instead.
  lc::RecordSession session;
  {
    lc::RecordSession::Run run{o.seed, o.dataDir, o.scene, o.invulnerable, {2026, 6, 1, 12, 0, 0}};
    lc::PinClock(run.clock);
    std::string madeWith = "lanecat-sim", error;
    for (int i = 1; i < argc; ++i) madeWith += std::string(" ") + argv[i];
    if (!session.Prepare(o.record, o.replay, madeWith, run, error)) return BadArguments(error);
    o.seed = run.seed;
    o.dataDir = run.dataDir;
    o.scene = run.scene;
    o.invulnerable = run.invulnerable;
  }

  lc::Log::SetEcho(trace.is_open() ? false : true);
  lc::ordered_json frameLog = lc::ordered_json::array();
  int sink = lc::Log::AddSink([&](const lc::LogLine& line) {
    frameLog.push_back({{"level", line.level == lc::LogLevel::Error ? "error" : "info"},
                        {"text", line.text}});
  });

  // Benchmarks and soak runs only: the cat cannot die, so a run lasts as long as it is driven.
  CatControl::invulnerable = o.invulnerable;

  lc::EngineConfig config;
  config.dataPath = o.dataDir;
  config.assetRoot = assetRoot;
  config.seed = o.seed;
  std::string error;
  std::unique_ptr<lc::Backend> inner = std::make_unique<lc::Backend>();
  if (o.window) {
    lc::DesktopOptions desktop;
    desktop.title = "lanecat-sim";
    desktop.screenshotPath = o.screenshot;
    desktop.screenshotAt = o.screenshotAt;
    desktop.fixedFrameSeconds = 1.0f / 60.0f;
    inner = lc::MakeDesktopBackend(desktop);
  }
  // --autopilot: one run played by the autopilot; the simulation ends once its death screen
  // is up, and the run's result is printed.
  std::unique_ptr<Autopilot> autopilot;
  if (o.autopilot) autopilot = std::make_unique<Autopilot>();
  // An export feeds the kept input alone: an input script would hold its own stick.
  std::unique_ptr<lc::Backend> sim;
  RunExport* exporter = nullptr;
  if (kept) {
    auto e = std::make_unique<RunExport>(std::move(inner), kept);
    exporter = e.get();
    sim = std::move(e);
  } else {
    sim = std::make_unique<SimBackend>(std::move(inner), std::move(script), autopilot.get());
  }
  if (!lc::Engine::Get().Init(session.Wrap(std::move(sim)), config, error)) {
    std::fprintf(stderr, "lanecat-sim: %s\n", error.c_str());
    return 1;
  }
  lc::SceneManager::Get().LoadSceneAsync("Boot", [](bool ok, lc::Scene*, const std::string& e) {
    if (!ok) lc::Application::Fail("Boot scene failed to load: " + e);
  });
  // --scene: once booted, go straight to the given scene instead of staying on the title.
  bool jumped = o.scene.empty();

  for (long long f = 0; (session.replaying() || f < o.frames) &&
                        !lc::Engine::Get().quitRequested() && lc::Application::failure().empty() &&
                        !(autopilot && autopilot->finished()) && !session.Stop() &&
                        !(exporter && exporter->Done());
       ++f) {
    lc::Engine::Get().Frame();
    const std::string& scene = lc::SceneManager::Get().ActiveSceneName();
    if (!jumped && scene == "Title" && !lc::SceneManager::Get().HasPending()) {
      jumped = true;
      if (o.scene != "Title") Daily::LoadScene(o.scene);
      if (exporter) exporter->Starting();
    }
    if (trace.is_open()) {
      lc::ordered_json line;
      line["frame"] = lc::Time::Get().frameCount;
      line["time"] = lc::Time::Get().time;
      line["scene"] = scene;
      line["log"] = frameLog;
      lc::ForEachTraceWriter([&](const lc::TraceWriter& w) { w(line); });
      // A log line may quote a file name that is not UTF-8: replace such bytes, never throw.
      trace << line.dump(-1, ' ', false, lc::ordered_json::error_handler_t::replace) << '\n';
    }
    frameLog = lc::ordered_json::array();
  }
  lc::Log::RemoveSink(sink);
  if (autopilot) std::fputs(autopilot->Report(o.seed).c_str(), stdout);
  if (exporter && lc::Application::failure().empty()) {
    const std::string verdict = exporter->Done() ? exporter->Verdict() : "the run never started";
    if (!verdict.empty()) {
      std::fprintf(stderr, "lanecat-sim: kept run %d: %s; nothing written\n", o.exportBest,
                   verdict.c_str());
      lc::Engine::Get().Shutdown();
      return 1;
    }
  }
  const int recorded = session.Finish("lanecat-sim");
  std::string failure = lc::Application::failure();
  lc::Engine::Get().Shutdown();
  if (!failure.empty()) {
    std::fprintf(stderr, "lanecat-sim: %s\n", failure.c_str());
    return 1;
  }
  return recorded;
}

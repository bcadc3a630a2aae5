// lanecat: the desktop game. Opens a window and runs the game from its boot scene (or the
// scene given with --scene), optionally saving a screenshot at a given time and quitting.
// Every launch lays a fresh map unless --seed fixes the random stream. --record FILE keeps the
// session to play again (in lanecat-sim too) with --replay FILE.
// --fps-report prints how long the first title frame took from the start, then every two
// seconds the wall-clock frame rate and the draw calls of the last frame (scripts/fps reads it),
// and for every run how long its first frame took from the press that started it
// (scripts/boot-time reads that).
// The world's render scale is chosen from the frame rate (kept in RenderScale.json in the data
// folder) unless --render-scale fixes it; screenshots and fixed frame times draw at full scale.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "cat/CatControl.h"
#include "flow/Daily.h"
#include "main/CommandLine.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/app/Trace.h"
#include "platform/assets/SceneManager.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/backend/Recording.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tasks/IdleWork.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetSystem.h"
#include "ui/UIControl.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

constexpr const char* kUsage =
    "usage: lanecat [--scene KEY | --daily DATE] [--screenshot FILE --at SECONDS] [--portrait]\n"
    "               [--orthographic] [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "               [--fixed-dt SECONDS] [--title TEXT] [--size WxH] [--fps-report]\n"
    "               [--render-scale S] [--record FILE | --replay FILE] [--help]";

struct Options {
  lc::DesktopOptions desktop;
  std::string scene, dataDir, assets, record, replay, daily;
  std::optional<uint64_t> seed;
  bool portrait = false, orthographic = false, help = false;
  bool atGiven = false;
  bool fpsReport = false;
  float renderScale = 0;  // 0: chosen from the frame rate
  int width = 0, height = 0;  // 0: the screen's default size
};

// Returns an empty string on success, or what was wrong.
std::string ParseArgs(int argc, char** argv, Options& o) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag given twice is a mistake whichever one was meant: neither wins silently.
    if (!given.insert(a == "-h" ? "--help" : a).second) return a + " is given more than once";
    std::string v;
    auto value = [&]() -> bool {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--daily") {
      if (!value() || !Daily::ParseDate(v)) return "--daily needs a date (YYYY-MM-DD)";
      o.daily = v;
    } else if (a == "--scene") {
      if (!value() || v.empty()) return "--scene needs a scene key";
      o.scene = v;
    } else if (a == "--screenshot") {
      if (!value() || v.empty()) return "--screenshot needs a file";
      o.desktop.screenshotPath = v;
    } else if (a == "--at") {
      auto at = value() ? lc::cli::ParseNumber(v, 0, 86400) : std::nullopt;
      if (!at) return "--at needs a time in seconds from 0 to 86400";
      o.desktop.screenshotAt = *at;
      o.atGiven = true;
    } else if (a == "--portrait") {
      o.portrait = true;
    } else if (a == "--orthographic") {
      o.orthographic = true;
    } else if (a == "--data-dir") {
      if (!value() || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value() || v.empty()) return "--assets needs a folder";
      o.assets = v;
    } else if (a == "--seed") {
      o.seed = value() ? lc::cli::ParseWhole(v, 0, UINT64_MAX) : std::nullopt;
      if (!o.seed) return "--seed needs a whole number";
    } else if (a == "--fixed-dt") {
      auto dt = value() ? lc::cli::ParseNumber(v, 1e-4, 1) : std::nullopt;
      if (!dt || *dt <= 0) return "--fixed-dt needs a frame time in seconds above 0 and at most 1";
      o.desktop.fixedFrameSeconds = float(*dt);
    } else if (a == "--title") {
      if (!value()) return "--title needs a text";
      o.desktop.title = v;
    } else if (a == "--size") {
      constexpr int kSide = lc::Screen::kMaxSide;
      size_t x = value() ? v.find('x') : std::string::npos;
      auto w =
          x != std::string::npos ? lc::cli::ParseWhole(v.substr(0, x), 1, kSide) : std::nullopt;
      auto h =
          x != std::string::npos ? lc::cli::ParseWhole(v.substr(x + 1), 1, kSide) : std::nullopt;
      if (!w || !h) return "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384";
      o.width = int(*w);
      o.height = int(*h);
    } else if (a == "--record" || a == "--replay") {
      if (!value() || v.empty()) return a + " needs a file";
      (a == "--record" ? o.record : o.replay) = v;
    } else if (a == "--fps-report") {
      o.fpsReport = true;
    } else if (a == "--render-scale") {
      auto scale = value() ? lc::cli::ParseNumber(v, 0, 1) : std::nullopt;
      if (!scale || *scale <= 0) return "--render-scale needs a number above 0 and at most 1";
      o.renderScale = float(*scale);
    } else {
      return "unknown argument " + a;
    }
  }
  if (o.help) return {};
  if (!o.desktop.screenshotPath.empty() && !o.atGiven) return "--screenshot needs --at";
  if (o.desktop.screenshotPath.empty() && o.atGiven) return "--at needs --screenshot";
  return {};
}

// The desktop game's error screen: the reason the game cannot go on, over whatever the window
// showed, until the player closes the window or presses Esc or Enter. A player who started the
// game from a menu has no terminal to read it in. The label table may be what failed, so the
// words are fixed here, in both languages.
void ShowErrorScreen(const std::string& message) {
  lc::GameObject& root = lc::GameObject::Create("ErrorScreen");
  root.AddComponent<lc::Canvas>().sortingOrder = 10000;
  auto stretch = [](lc::GameObject& o, glm::vec2 inset) {
    lc::RectTransform& rt = o.AddComponent<lc::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = -2.0f * inset;
  };
  lc::GameObject& backdrop = lc::GameObject::Create("Backdrop", &root);
  stretch(backdrop, {0, 0});
  backdrop.AddComponent<lc::Image>().color = {0.12f, 0.13f, 0.16f, 1};
  lc::GameObject& label = lc::GameObject::Create("Message", &backdrop);
  stretch(label, {48, 48});
  lc::Text& text = label.AddComponent<lc::Text>();
  text.richText = false;
  text.fontSize = 30;
  text.color = {1, 1, 1, 1};
  text.text = "游戏无法启动 · The game cannot start\n\n" + message +
              "\n\n按 Esc 或 Enter 关闭 · Press Esc or Enter to close";
}

int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "lanecat: %s\n%s\n", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// What the page, and the browser tests, can ask the running game: the last frame's state as the
// simulator traces it, and where a widget is on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanecat_trace() {
  static std::string text;
  lc::ordered_json line;
  line["frame"] = lc::Time::Get().frameCount;
  line["time"] = lc::Time::Get().time;
  line["scene"] = lc::SceneManager::Get().ActiveSceneName();
  line["focus"] = lc::Input::Get().hasFocus();
  line["keyboard"] = lc::Input::Get().hasKeyboard();
  line["timeScale"] = lc::Time::Get().timeScale;
  line["backgroundWork"] = lc::IdleWork::Pending();
  lc::ForEachTraceWriter([&](const lc::TraceWriter& w) { w(line); });
  text = line.dump(-1, ' ', false, lc::ordered_json::error_handler_t::replace);
  return text.c_str();
}

/// The widget at `path` in screen pixels from the top left, {"x", "y", "w", "h", "active"}, or
/// null when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanecat_widget_rect(const char* path) {
  static std::string text;
  lc::GameObject* found = lc::WidgetSystem::FindPath(path);
  lc::RectTransform* rt = found ? found->GetComponent<lc::RectTransform>() : nullptr;
  if (!rt) return "null";
  const lc::WidgetRect r = rt->ScreenRect();
  lc::ordered_json j = {{"x", r.position.x},
                        {"y", float(lc::Screen::height()) - r.position.y - r.size.y},
                        {"w", r.size.x},
                        {"h", r.size.y},
                        {"active", found->activeInHierarchy()}};
  text = j.dump();
  return text.c_str();
}
#endif

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Options o;
  if (std::string problem = ParseArgs(argc, argv, o); !problem.empty())
    return BadArguments(problem);
  if (o.help) {
    std::printf("%s\n", kUsage);
    return 0;
  }
  // The frame-rate counter on screen too, for the developer who asked for the report.
  UIControl::showFrameRate = o.fpsReport;
  lc::EngineConfig config;
  std::string error;
  config.assetRoot = lc::cli::FindAssets(o.assets, error);
  if (config.assetRoot.empty()) {
    if (!o.assets.empty()) return BadArguments(error);
    std::fprintf(stderr, "lanecat: %s\n", error.c_str());
    return 1;
  }
  if (!o.scene.empty() && !lc::cli::HasScene(config.assetRoot, o.scene))
    return BadArguments("no scene named " + o.scene);
  if (!o.daily.empty()) {
    if (!o.scene.empty()) return BadArguments("--daily and --scene do not go together");
    o.scene = Daily::SceneKey(o.daily);
  }
  config.seed =
      o.seed ? *o.seed : (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();

  if (o.width > 0) lc::Screen::SetSize(o.width, o.height);
  if (o.portrait) lc::Screen::SetOrientation(lc::Screen::kPortrait);
  config.dataPath = o.dataDir.empty() ? lc::Files::UserDataPath("lanecat", "lanecat") : o.dataDir;
  // Nothing could be kept in a folder that cannot be written: said now, not after a run.
  if (!lc::Files::CheckWritableFolder(config.dataPath, error)) {
    if (!o.dataDir.empty()) return BadArguments("--data-dir: " + error);
    std::fprintf(stderr, "lanecat: the data folder: %s\n", error.c_str());
    return 1;
  }

  // --record keeps this run (the clock then runs from now with game time); --replay plays a
  // recorded one, from its own save in a folder of its own.
  // What the frame loop keeps between frames; in a browser the loop outlives main().
  struct LoopState {
    Options o;
    lc::RecordSession session;
    std::chrono::steady_clock::time_point started;
    bool jumped = false, errorShown = false, titleShown = false;
    // --fps-report: the start of the frame of the last press and the scene it came in, for the
    // time from the press that loads a run (Start on the title, Restart) to its first frame.
    std::chrono::steady_clock::time_point pressedAt;
    std::string pressedIn;
    bool pressed = false, runLoaded = false;
    int reportFrames = 0;
    double reportSeconds = 0;
    int status = 0;
  };
  auto state = std::make_shared<LoopState>();
  state->started = started;
  lc::RecordSession& session = state->session;
  {
    lc::RecordSession::Run run{config.seed, config.dataPath, o.scene, false, lc::Clock::Now()};
    std::string madeWith = "lanecat";
    for (int i = 1; i < argc; ++i) madeWith += std::string(" ") + argv[i];
    if (!session.Prepare(o.record, o.replay, madeWith, run, error)) return BadArguments(error);
    config.seed = run.seed;
    config.dataPath = run.dataDir;
    o.scene = run.scene;
    CatControl::invulnerable = run.invulnerable;
  }
  if (!lc::Engine::Get().Init(session.Wrap(lc::MakeDesktopBackend(o.desktop)), config, error)) {
    std::fprintf(stderr, "lanecat: %s\n", error.c_str());
    return 1;
  }
  lc::RenderSystem& render = lc::Engine::Get().System<lc::RenderSystem>();
  if (o.renderScale > 0)
    render.SetRenderScale(o.renderScale);
  else if (o.desktop.screenshotPath.empty() && o.desktop.fixedFrameSeconds <= 0)
    render.AutoRenderScale(lc::Files::Join(config.dataPath, "RenderScale.json"));
  // The game always boots (the managers and assets come up there); --scene then goes straight
  // from the title to the scene asked for.
  auto loaded = [](const std::string& key) {
    return [key](bool ok, lc::Scene*, const std::string& err) {
      if (!ok) lc::Application::Fail("scene " + key + ": " + err);
    };
  };
  // --portrait and --orthographic force that view on every scene, over the saved settings
  // the scenes apply as they start (the save itself is not changed).
  if (o.portrait || o.orthographic)
    lc::SceneManager::Get().AddLoadedListener([o](lc::Scene&) {
      if (o.width > 0) lc::Screen::SetSize(o.width, o.height);
  if (o.portrait) lc::Screen::SetOrientation(lc::Screen::kPortrait);
      if (o.orthographic)
        if (lc::Camera* cam = lc::Camera::main()) cam->orthographic = true;
    });
  if (o.fpsReport)
    lc::SceneManager::Get().AddLoadedListener([state](lc::Scene&) {
      state->runLoaded = lc::SceneManager::Get().ActiveSceneName() == "Play";
    });
  lc::SceneManager::Get().LoadSceneAsync("Boot", loaded("Boot"));
  state->jumped = o.scene.empty() || o.scene == "Boot" || o.scene == "Title";
  state->o = o;
  auto afterFrame = [state, render = &render, loaded]() {
    Options& o = state->o;
    const auto& started = state->started;
    bool& titleShown = state->titleShown;
    bool& errorShown = state->errorShown;
    bool& jumped = state->jumped;
    int& reportFrames = state->reportFrames;
    double& reportSeconds = state->reportSeconds;
    lc::Input& input = lc::Input::Get();
    if (o.fpsReport && !titleShown && lc::SceneManager::Get().ActiveSceneName() == "Title") {
      titleShown = true;  // a scene switches as a frame begins: this one showed the title
      const auto ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
      std::printf("first title frame after %.0f ms\n", ms.count());
      std::fflush(stdout);
    }
    if (o.fpsReport) {
      const auto now = std::chrono::steady_clock::now();
      if (state->runLoaded && state->pressed) {
        const auto ms = std::chrono::duration<double, std::milli>(now - state->pressedAt);
        std::printf("first play frame after %.0f ms from the %s\n", ms.count(),
                    state->pressedIn == "Title" ? "title" : "run");
        std::fflush(stdout);
        state->pressed = false;
      }
      state->runLoaded = false;
      if (input.pressed()) {
        state->pressed = true;
        state->pressedAt = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(lc::Time::Get().wallWorkTime));
        state->pressedIn = lc::SceneManager::Get().ActiveSceneName();
      }
      ++reportFrames;
      reportSeconds += lc::Time::Get().wallDeltaTime;
      if (reportSeconds >= 2.0) {
        const lc::RenderStats& st = render->stats();
        std::printf("fps %.1f draw calls %d (%d interface) at %dx%d, render scale %.2f\n",
                    reportFrames / reportSeconds, st.drawCalls, st.widgetDrawCalls,
                    lc::Screen::width(), lc::Screen::height(), render->renderScale());
        std::fflush(stdout);
        reportFrames = 0;
        reportSeconds = 0;
      }
    }
    const std::string& failure = lc::Application::failure();
    if (!failure.empty() && !errorShown) {
      errorShown = true;
      std::fprintf(stderr, "lanecat: %s\n", failure.c_str());
      ShowErrorScreen(failure);
    } else if (errorShown &&
               (input.GetButtonDown(lc::kMenuButton) || input.GetButtonDown(lc::kConfirmButton) ||
                input.GetButtonDown(lc::kBackButton))) {
      return false;
    }
    if (!errorShown && !jumped && lc::SceneManager::Get().ActiveSceneName() == "Title" &&
        !lc::SceneManager::Get().HasPending()) {
      jumped = true;
      if (!Daily::LoadsPlay(o.scene))
        lc::SceneManager::Get().LoadSceneAsync(o.scene, loaded(o.scene));
    }
    return !state->session.Stop();
  };
  auto finished = [state]() {
    const int recorded = state->session.Finish("lanecat");
    lc::Engine::Get().Shutdown();
    state->status = state->errorShown ? 1 : recorded;
  };
  if (session.Stop()) {  // a replay with nothing to play
    finished();
    return state->status;
  }
  lc::Engine::Get().RunLoop(afterFrame, finished);
  return state->status;
}

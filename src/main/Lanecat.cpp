// lanecat: the desktop game. Opens a window and runs the game from its boot scene (or the
// scene given with --scene), optionally saving a screenshot at a given time and quitting.
//   lanecat [--scene KEY] [--screenshot FILE --at SECONDS] [--portrait] [--orthographic]
//           [--data-dir DIR] [--fixed-dt SECONDS] [--title TEXT] [--size WxH] [--fps-report]
//           [--record FILE | --replay FILE]
// --fps-report prints how long the first title frame took from the start, then every two
// seconds the wall-clock frame rate and the draw calls of the last frame (scripts/fps reads it). The world's render scale is chosen from the frame rate
// (kept in RenderScale.json in the data folder) unless --render-scale fixes it; screenshots
// and fixed frame times draw at full scale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cat/CatControl.h"
#include "platform/app/DesktopBackend.h"
#include "platform/app/Engine.h"
#include "platform/app/Recording.h"
#include "platform/app/Screen.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: lanecat [--scene KEY] [--screenshot FILE --at SECONDS] [--portrait]\n"
               "               [--orthographic] [--data-dir DIR] [--fixed-dt SECONDS]\n"
               "               [--size WxH] [--fps-report] [--render-scale S]\n"
               "               [--record FILE | --replay FILE]\n");
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  lc::DesktopOptions options;
  lc::EngineConfig config;
  std::string scene, record, replay;
  bool portrait = false, orthographic = false, fpsReport = false;
  float renderScale = 0;  // 0: chosen from the frame rate
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "lanecat: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--scene")
      scene = value("--scene");
    else if (a == "--screenshot")
      options.screenshotPath = value("--screenshot");
    else if (a == "--at")
      options.screenshotAt = std::atof(value("--at"));
    else if (a == "--portrait")
      portrait = true;
    else if (a == "--orthographic")
      orthographic = true;
    else if (a == "--data-dir")
      config.dataPath = value("--data-dir");
    else if (a == "--fixed-dt")
      options.fixedFrameSeconds = float(std::atof(value("--fixed-dt")));
    else if (a == "--title")
      options.title = value("--title");
    else if (a == "--size") {
      int w = 0, h = 0;
      if (std::sscanf(value("--size"), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "lanecat: --size needs WIDTHxHEIGHT\n");
        Usage();
        return 2;
      }
      lc::Screen::SetSize(w, h);
    } else if (a == "--fps-report")
      fpsReport = true;
    else if (a == "--render-scale") {
      renderScale = float(std::atof(value("--render-scale")));
      if (!(renderScale > 0 && renderScale <= 1)) {
        std::fprintf(stderr, "lanecat: --render-scale needs a number in (0, 1]\n");
        Usage();
        return 2;
      }
    }
    else if (a == "--record")
      record = value("--record");
    else if (a == "--replay")
      replay = value("--replay");
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "lanecat: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (portrait) lc::Screen::SetOrientation(lc::Screen::kPortrait);
  if (config.dataPath.empty()) config.dataPath = lc::Files::UserDataPath("lanecat", "lanecat");
  std::error_code ec;
  std::filesystem::create_directories(config.dataPath, ec);

  // --record keeps this run (the clock then runs from now with game time); --replay plays a
  // recorded one, from its own save in a folder of its own.
  std::string error;
  lc::RecordSession session;
  {
    lc::RecordSession::Run run{config.seed, config.dataPath, scene, false, lc::Clock::Now()};
    std::string madeWith = "lanecat";
    for (int i = 1; i < argc; ++i) madeWith += std::string(" ") + argv[i];
    if (!session.Prepare(record, replay, madeWith, run, error)) {
      std::fprintf(stderr, "lanecat: %s\n", error.c_str());
      return 2;
    }
    config.seed = run.seed;
    config.dataPath = run.dataDir;
    scene = run.scene;
    CatControl::invulnerable = run.invulnerable;
  }
  if (!lc::Engine::Get().Init(session.Wrap(lc::MakeDesktopBackend(options)), config, error)) {
    std::fprintf(stderr, "lanecat: %s\n", error.c_str());
    return 1;
  }
  lc::RenderSystem& render = lc::Engine::Get().System<lc::RenderSystem>();
  if (renderScale > 0)
    render.SetRenderScale(renderScale);
  else if (options.screenshotPath.empty() && options.fixedFrameSeconds <= 0)
    render.AutoRenderScale(lc::Files::Join(config.dataPath, "RenderScale.json"));
  // The game always boots (the managers and assets come up there); --scene then goes straight
  // from the title to the scene asked for.
  int status = 0;
  auto loaded = [&](const std::string& key) {
    return [&status, key](bool ok, lc::Scene*, const std::string& err) {
      if (!ok) {
        std::fprintf(stderr, "lanecat: scene %s: %s\n", key.c_str(), err.c_str());
        status = 1;
        lc::Engine::Get().RequestQuit();
      }
    };
  };
  // --portrait and --orthographic force that view on every scene, over the saved settings
  // the scenes apply as they start (the save itself is not changed).
  if (portrait || orthographic)
    lc::SceneManager::Get().AddLoadedListener([portrait, orthographic](lc::Scene&) {
      if (portrait) lc::Screen::SetOrientation(lc::Screen::kPortrait);
      if (orthographic)
        if (lc::Camera* cam = lc::Camera::main()) cam->orthographic = true;
    });
  lc::SceneManager::Get().LoadSceneAsync("Boot", loaded("Boot"));
  bool jumped = scene.empty() || scene == "Boot" || scene == "Title";
  int reportFrames = 0;
  double reportSeconds = 0;
  bool titleShown = false;
  while (!lc::Engine::Get().quitRequested() && !session.Stop()) {
    lc::Engine::Get().Frame();
    if (fpsReport && !titleShown && lc::SceneManager::Get().ActiveSceneName() == "Title") {
      titleShown = true;  // a scene switches as a frame begins: this one showed the title
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                started);
      std::printf("first title frame after %.0f ms\n", ms.count());
      std::fflush(stdout);
    }
    if (fpsReport) {
      ++reportFrames;
      reportSeconds += lc::Time::Get().wallDeltaTime;
      if (reportSeconds >= 2.0) {
        const lc::RenderStats& st = lc::Engine::Get().System<lc::RenderSystem>().stats();
        std::printf("fps %.1f draw calls %d (%d interface) at %dx%d, render scale %.2f\n",
                    reportFrames / reportSeconds, st.drawCalls, st.widgetDrawCalls,
                    lc::Screen::width(), lc::Screen::height(), render.renderScale());
        std::fflush(stdout);
        reportFrames = 0;
        reportSeconds = 0;
      }
    }
    if (!jumped && lc::SceneManager::Get().ActiveSceneName() == "Title" &&
        !lc::SceneManager::Get().HasPending()) {
      jumped = true;
      lc::SceneManager::Get().LoadSceneAsync(scene, loaded(scene));
    }
  }
  const int recorded = session.Finish("lanecat");
  lc::Engine::Get().Shutdown();
  return status != 0 ? status : recorded;
}

// PlayGlFixture: the real game on the desktop backend, booted to the play scene as a player who
// has played before, in landscape or portrait, for pictures from the play camera. A case may keep
// its pictures in a folder named by an environment variable, to look at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/SaveInfo.h"
#include "flow/PlayScenesControl.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "resources/ResControl.h"
#include "support/GlFixture.h"

namespace lc::test {

class PlayGlFixture : public GlFixture {
 protected:
  /// Boots a `width`×`height` screen (portrait when taller) with `save` fields over a veteran's
  /// record and opens the play scene. Skips the case when no GL context can be made.
  void BootPlay(int width, int height, json save = json::object()) {
    namespace fs = std::filesystem;
    dataDir_ =
        (fs::temp_directory_path() / ("lanecat-play-gl-" + std::to_string(::getpid()))).string();
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    json record = json::parse(SaveInfo::NewRecord().ToJson());
    record["playTimes"] = 3;  // no tutorial
    record["screenOrientation"] = width > height ? Screen::kLandscapeLeft : Screen::kPortrait;
    record.update(save);
    std::string err;
    ASSERT_TRUE(
        Files::WriteAllText(Files::Join(dataDir_, "GameSaveData.json"), record.dump(), err));
    Screen::SetOrientation(width > height ? Screen::kLandscapeLeft : Screen::kPortrait);
    Screen::SetSize(width, height);
    DesktopOptions options;
    options.vsync = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.gles = GetParam();
    EngineConfig config;
    config.dataPath = dataDir_;
    if (!Engine::Get().Init(MakeDesktopBackend(options), config, err))
      GTEST_SKIP() << "no GL: " << err;
    SceneManager::Get().LoadSceneAsync("Boot");
    ASSERT_TRUE(Until([] { return SceneManager::Get().ActiveSceneName() == "Title"; }));
    ResControl::instance->GoPlayScene();
    ASSERT_TRUE(Until([] { return PlayScenesControl::Instance.IsValid(); }));
  }
  void TearDown() override {
    GlFixture::TearDown();
    std::filesystem::remove_all(dataDir_);
  }
  template <class F>
  static bool Until(F done) {
    for (int i = 0; i < 900 && !done(); ++i) Engine::Get().Frame(1.0f / 60.0f);
    return done();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }
  /// Reads back the frame as `shot`, keeping a copy in the folder named by `$keepDirVariable`.
  FramePixels Shot(const std::string& shot, const char* keepDirVariable) const {
    FramePixels pic = ReadBack(shot);
    if (const char* dir = std::getenv(keepDirVariable))
      std::filesystem::copy_file(TempPng(shot), std::filesystem::path(dir) / (shot + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    return pic;
  }

 private:
  std::string dataDir_;
};

}  // namespace lc::test

// A headless engine over a small asset root (tests/fixtures/managers) and an empty data folder
// of its own, with helpers that bring up the process-wide managers the way the boot scene does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "platform/app/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "resources/ResControl.h"

namespace lc::test {

inline std::string FixtureRoot(const std::string& name = "managers") {
  return std::string(LANECAT_ASSET_DIR) + "/../tests/fixtures/" + name;
}

/// A fresh, empty folder under the system's temporary folder, removed by the caller.
inline std::string MakeTempDir(const std::string& stem) {
  namespace fs = std::filesystem;
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() / ("lanecat-" + stem + "-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(++counter));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

class ManagersTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(FixtureRoot()); }
  void TearDown() override {
    lc::Engine::Get().Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  void StartEngine(const std::string& assetRoot) {
    lc::Log::SetEcho(false);
    dataDir = MakeTempDir("data");
    lc::EngineConfig config;
    config.assetRoot = assetRoot;
    config.dataPath = dataDir;
    config.seed = 7;
    std::string err;
    ASSERT_TRUE(lc::Engine::Get().Init(nullptr, config, err)) << err;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) lc::Engine::Get().Frame(1 / 60.f);
  }

  /// A resource manager that has become the process-wide one and loaded every group.
  ResControl& LoadedRes() {
    ResControl& res = lc::GameObject::Create("ResControl").AddComponent<ResControl>();
    bool loaded = false;
    res.Init([&loaded] { loaded = true; }, nullptr, nullptr);
    for (int i = 0; i < 20 && !loaded; ++i) Step();
    EXPECT_TRUE(loaded);
    return res;
  }

  InfoMgr& StartedInfo() {
    InfoMgr& info = lc::GameObject::Create("InfoMgr").AddComponent<InfoMgr>();
    info.Init();
    return info;
  }

  std::string SavePath() const { return lc::Files::Join(dataDir, "GameSaveData.json"); }

  std::string dataDir;
};

}  // namespace lc::test

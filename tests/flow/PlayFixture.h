// A headless engine over the real assets that boots like the game and opens the play scene,
// with a data folder of its own where a test may place a save first. Frames at 60 per second.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/InfoMgr.h"
#include "flow/PlayScenesControl.h"
#include "platform/app/Backend.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "resources/ResControl.h"
#include "ui/UIControl.h"

namespace lc::test {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    namespace fs = std::filesystem;
    static int counter = 0;
    dataDir = (fs::temp_directory_path() /
               ("lanecat-play-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                  .string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    EngineConfig config;
    config.dataPath = dataDir;
    config.seed = 11;
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(MakeBackend(), config, err)) << err;
  }
  /// The backend the engine runs on; the headless default unless a fixture drives input.
  virtual std::unique_ptr<Backend> MakeBackend() { return nullptr; }
  void TearDown() override {
    Engine::Get().Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  /// Writes a save whose fields are the defaults overridden by `fields` (a JSON object).
  void WriteSave(const json& fields) {
    json save = json::parse(SaveInfo::NewRecord().ToJson());
    for (auto& [k, v] : fields.items()) save[k] = v;
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(SavePath(), save.dump(2), error)) << error;
  }
  /// A save of a player who has finished runs before, so no tutorial opens.
  void WriteVeteranSave(json fields = json::object()) {
    fields["playTimes"] = 3;
    WriteSave(fields);
  }
  json ReadSave() const {
    std::string text, error;
    EXPECT_TRUE(Files::ReadAllText(SavePath(), text, error)) << error;
    return json::parse(text);
  }
  std::string SavePath() const { return Files::Join(dataDir, "GameSaveData.json"); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Get().Frame(1 / 60.f);
  }
  /// Steps until `done` holds, at most `limit` frames; false if it never did.
  template <class F>
  static bool StepUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// Boots (managers, assets) and stops on the title.
  void BootToTitle() {
    SceneManager::Get().LoadSceneAsync("Boot");
    ASSERT_TRUE(StepUntil([] {
      return SceneManager::Get().ActiveSceneName() == "Title" && !SceneManager::Get().HasPending();
    })) << "never reached the title";
  }
  /// Boots (managers, assets, title) and loads the play scene; the run has just started.
  void StartPlay() {
    BootToTitle();
    if (HasFatalFailure()) return;
    ResControl::instance->GoPlayScene();
    ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }))
        << "never reached the play scene";
    psc = PlayScenesControl::Instance.Get();
    ui = UIControl::instance.Get();
    ASSERT_TRUE(ui);
  }
  InfoMgr& Info() { return *InfoMgr::instance; }

  std::string dataDir;
  PlayScenesControl* psc = nullptr;
  UIControl* ui = nullptr;
  LogCapture log;
};

}  // namespace lc::test

/*
 * Boots the engine into a running game by stepping the frames itself. Start makes the data folder
 * and its save, brings the engine up, waits for the title and then for an active run. The
 * destructor undoes as much of this as was reached, so it also cleans up after a failed Start.
 */
#include "sim/HeadlessGame.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app/Backend.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"

namespace {

// Tests before each step and once more after the last, so a condition met by the final frame
// counts. A limit of 1200 frames is 20 seconds of game time.
template <class F>
bool StepUntil(F done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    lc::Engine::Get().Frame(1.0f / 60.0f);
  }
  return done();
}

}  // namespace

HeadlessGame::~HeadlessGame() {
  // The engine goes down before its folder is removed, and the error_code overload keeps file
  // errors from throwing out of the destructor.
  if (started_) lc::Engine::Get().Shutdown();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

bool HeadlessGame::Start(std::unique_ptr<lc::Backend> backend, uint64_t seed, std::string& error) {
  std::string dir = (std::filesystem::temp_directory_path() / "lanecat-tool-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    error = "cannot make a data folder";
    return false;
  }
  dataDir_ = dir;
  if (!lc::Files::WriteAllText(lc::Files::Join(dir, "GameSaveData.json"), "{\"playTimes\": 3}",
                               error))
    return false;

  lc::EngineConfig config;
  config.dataPath = dir;
  config.seed = seed;
  if (!lc::Engine::Get().Init(std::move(backend), config, error)) return false;
  started_ = true;
  lc::SceneManager::Get().LoadSceneAsync("Boot");
  auto title = [] {
    return lc::SceneManager::Get().ActiveSceneName() == "Title" &&
           !lc::SceneManager::Get().HasPending();
  };
  if (!StepUntil(title, 1200) || !ResControl::instance) {
    error = "the game never reached its title";
    return false;
  }
  ResControl::instance->GoPlayScene();
  if (!StepUntil([] { return RoundControl::Instance && RoundControl::Instance->isActive; }, 1200)) {
    error = "the play scene never started a run";
    return false;
  }
  return true;
}

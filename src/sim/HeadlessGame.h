// HeadlessGame: the real game without a window, booted as a player would boot it and taken to
// the play scene, for the tools that measure it (the fairness checker, the soak). It keeps a
// data folder of its own, with a save that has seen the tutorial, and removes it at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/Backend.h"

class HeadlessGame {
 public:
  ~HeadlessGame();

  /// Starts the engine over `backend` (headless when null) with `seed`, boots and starts a run.
  /// False with a reason when the game did not come up.
  bool Start(std::unique_ptr<lc::Backend> backend, uint64_t seed, std::string& error);

  const std::string& dataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
  bool started_ = false;
};

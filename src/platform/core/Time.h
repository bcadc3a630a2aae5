// Time: the frame's clock. Game code reads scaled time (stands still while the time scale is 0,
// which is how the game pauses); sound and unscaled countdowns read unscaled time. Physics runs
// on a fixed step. Seconds throughout.
#pragma once

#include <cstdint>

namespace lc {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;  ///< physics step, seconds
  static constexpr float kMaxFrameTime = 0.1f;     ///< a frame after a stall counts as this

  float deltaTime = 0;          ///< scaled frame time (0 while paused); seconds
  float unscaledDeltaTime = 0;  ///< real frame time, clamped to kMaxFrameTime
  /// Wall-clock seconds since the previous frame began, whatever frame time the backend
  /// reported (a fixed one in reproducible runs): for frame-rate counters, never for rules.
  float wallDeltaTime = 0;
  /// Wall-clock seconds the previous frame spent working, from the end of its wait for its
  /// turn to the end of its drawing: what a faster or slower frame would change.
  float wallWorkTime = 0;
  double time = 0;              ///< scaled seconds since start
  double unscaledTime = 0;      ///< unscaled seconds since start
  float timeScale = 1;
  float fixedDeltaTime = kFixedDeltaTime;
  float fixedTimeOwed = 0;  ///< scaled time not yet consumed by fixed steps
  bool inFixedStep = false;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  ///< -1: the platform's default

  static Time& Get();
};

}  // namespace lc

// DemoMode: the game playing itself behind the title. When the title has sat untouched for a
// while it starts a run for the autopilot, marked as a demo on the screen; the first press a
// player makes (a key, a click, a touch) ends it, and so does the run's own end. Either way the
// game goes back to the title with the record exactly as it was: a demo earns nothing, counts
// no game, and writes no save.
//
// It is an engine system so that it can read the frame's input after the backend has written
// it and before any scene has seen it, and hand the same controls to the autopilot.
#pragma once

#include <memory>

#include "platform/app/EngineSystem.h"
#include "sim/Autopilot.h"

class DemoMode : public lc::EngineSystem {
 public:
  /// Unscaled seconds without a press on the title before a demo starts.
  static constexpr float kIdleSeconds = 20.0f;

  /// The running engine's demo mode, made on first use.
  static DemoMode& Get();
  /// A demo runs in the running engine (false when there is none).
  static bool Running();

  /// Holds the record and loads the play scene for the autopilot.
  void Start();
  bool active() const { return active_; }

  int Order() const override { return -100; }
  void BeginFrame() override;

 private:
  void End();

  bool active_ = false;
  bool ending_ = false;  ///< the title is loading; the run has no driver any more
  std::unique_ptr<Autopilot> pilot_;
};

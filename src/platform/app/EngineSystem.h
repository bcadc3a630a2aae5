// EngineSystem: a service the frame loop drives (physics, audio, tweens, animators, widgets,
// rendering). Systems are made on first use with Engine::System<T>() and called, in order of
// `Order()` and then of creation, at their places in the frame:
//   FrameSeconds (the frame's length) -> BeginFrame (after input) -> per fixed step: FixedStep, then AfterFixedStep (contacts)
//   -> [Update, tasks] -> LateFrame (tweens, animators, particles, audio, camera) -> ShowFrame
//   -> Render.
// Every hook does nothing by default, so the headless backend runs a system as is.
#pragma once

namespace lc {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Lower runs first within a phase.
  virtual int Order() const { return 0; }
  /// The length of the frame about to run, given the measured one (clamped); a system playing
  /// a run back gives the recorded length.
  virtual float FrameSeconds(float seconds) { return seconds; }
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterFixedStep() {}
  /// `dt` scaled, `unscaledDt` real frame time; seconds.
  virtual void LateFrame(float /*dt*/, float /*unscaledDt*/) {}
  /// Whether the frame that has just run is drawn; any system saying no leaves it out (a replay
  /// running fast, or through a pause). A frame left out is not held to the frame-rate target.
  virtual bool ShowFrame() { return true; }
  virtual void Render() {}
};

}  // namespace lc

// RunExport: writes a kept best run (BestRuns.h) as a recording (Recording.h) that
// `lanecat --replay` and `lanecat-sim --replay` play on any machine. A kept run starts in the
// middle of a session; a recording starts at the engine's start. So the run is played again in
// a simulation of its own that boots from the run's save, goes from the title straight to the
// run's start (its day's course, or its point of the random stream, as a scene key the
// recording keeps), and is fed the kept frames and input while the recording backend keeps them.
// The export then checks that the run ended as kept: a run kept with other content goes
// another way, and says so.
#pragma once

#include <memory>
#include <string>

#include "flow/BestRuns.h"
#include "platform/app/Backend.h"

class RunExport : public lc::BackendWrapper {
 public:
  RunExport(std::unique_ptr<lc::Backend> inner, std::shared_ptr<const BestRun> run);

  /// The scene key the simulation goes to after the title: where the run starts.
  static std::string SceneKey(const BestRun& run);

  bool PollEvents() override;
  float FrameSeconds() override;

  /// The run's start was asked for: the next frame loads it, the run's load frame.
  void Starting();
  /// Every kept frame has run.
  bool Done() const;
  /// After Done: empty when the run ended as kept (its death screen up in its last frame),
  /// else what differed.
  std::string Verdict() const;

 private:
  std::shared_ptr<const BestRun> run_;
  lc::InputTape tape_;
  int64_t next_ = -1;  ///< the kept frame the next engine frame plays; -1 before the start
};

/*
 * Wraps a backend and puts the kept run's frame lengths and input in place of its own once
 * Starting has been called. The counter next_ ties the methods together: -1 lets the inner backend
 * through, 0 to frames - 1 pick a kept frame, and frames means Done, after which Verdict can
 * compare the outcome.
 */
#include "sim/RunExport.h"

#include "flow/Daily.h"
#include "flow/RunReplay.h"
#include "platform/input/Input.h"
#include "run/Course.h"
#include "ui/UIControl.h"

RunExport::RunExport(std::unique_ptr<lc::Backend> inner, std::shared_ptr<const BestRun> run)
    : BackendWrapper(std::move(inner)), run_(std::move(run)), tape_(run_->run.tape) {}

std::string RunExport::SceneKey(const BestRun& r) {
  if (!r.run.daily.empty()) return Daily::SceneKey(r.run.daily);
  return Course::StartKey(r.run.random, r.run.fixedTimeOwed);
}

float RunExport::FrameSeconds() {
  // Asked even when a kept length replaces the answer, so the inner backend gets the same calls
  // throughout.
  const float own = inner_->FrameSeconds();
  if (next_ < 0 || next_ >= run_->run.frames) return own;
  return run_->run.lengths[size_t(next_)];
}

bool RunExport::PollEvents() {
  const bool go = inner_->PollEvents();
  if (next_ < 0 || next_ >= run_->run.frames) return go;
  lc::Input& input = lc::Input::Get();
  if (next_ == 0) {
    // The load frame reads the kept run's input whole; the frames after it, its changes.
    const bool keyboard = input.hasKeyboard(), developerKeys = input.developerKeys();
    // This overwrites the whole Input, so the two flags that belong to the present session are put
    // back after it.
    input = run_->run.input;
    input.SetKeyboard(keyboard);
    input.SetDeveloperKeys(developerKeys);
  } else {
    tape_.Apply(input, next_, false);
  }
  ++next_;
  return go;
}

void RunExport::Starting() {
  // A second call cannot rewind a run already under way.
  if (next_ < 0) next_ = 0;
}

bool RunExport::Done() const { return next_ >= run_->run.frames; }

std::string RunExport::Verdict() const {
  RunReplay* replay = RunReplay::Find();
  UIControl* ui = UIControl::instance.Get();
  const bool deathScreen = ui && ui->ResultList && ui->ResultList->activeSelf();
  RunReplay::Kept now;
  if (replay && replay->Export(now) && now.frames == run_->run.frames &&
      now.speech == run_->run.speech && deathScreen)
    return {};
  return "the kept run went another way here than when it was played (kept with other content?)";
}

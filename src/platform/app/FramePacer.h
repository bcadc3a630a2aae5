// FramePacer: holds a windowed game to its frame-rate target without a display's pace to lean
// on (vsync off or not to be had: Xvfb, offscreen). Frames hand over on a fixed grid of
// deadlines one period apart, so a frame that ran late is made up by a shorter wait after the
// next one instead of pushing every later frame back; the wait is a sleep, leaving the processor
// to the GL driver's threads and everything else. A frame later than kMaxBehind periods starts
// the grid afresh: a stall is not made up in a burst. A host that drives the frames itself (a
// browser) has no use for it.
#pragma once

namespace lc {

class FramePacer {
 public:
  /// A frame later than this many periods moves the grid to it.
  static constexpr double kMaxBehind = 2.0;

  /// The deadline the frame whose work ends at `now` waits for before the next begins, with
  /// frames `period` seconds apart (seconds of one steady clock); at or before `now`: no wait.
  double Deadline(double now, double period);
  /// Forgets the grid: the next frame is not held back (after loading, say).
  void Reset() { deadline_ = -1; }

  /// Seconds on the steady clock the pacer's deadlines are on.
  static double Now();
  /// Sleeps until `deadline` (a Now() reading); returns at once when it has passed.
  static void SleepUntil(double deadline);

 private:
  double deadline_ = -1;  // the last frame's deadline; -1: none yet
};

}  // namespace lc

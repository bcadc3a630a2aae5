#include <gtest/gtest.h>

#include "platform/app/FramePacer.h"

namespace lc {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Deadlines stay on one grid: quick frames wait for it, a late frame is made up by the next
// frame's shorter wait, and only a stall longer than two periods moves the grid.
TEST(FramePacerTest, FramesHandOverOnAFixedGridThatALateFrameDoesNotMove) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.Deadline(10.0, kPeriod), 10.0) << "the first frame waits for nothing";
  EXPECT_DOUBLE_EQ(pacer.Deadline(10.004, kPeriod), 10.0 + kPeriod);
  // The next frame's work takes 25 ms: its deadline has passed, the one after keeps the grid.
  const double late = 10.0 + kPeriod + 0.025;
  EXPECT_LT(pacer.Deadline(late, kPeriod), late) << "no wait after a late frame";
  EXPECT_NEAR(pacer.Deadline(late + 0.002, kPeriod), 10.0 + 3 * kPeriod, 1e-9)
      << "the wait after it is shorter, so the late frame is made up";
  // A stall of half a second: the grid starts again from where the frame ended.
  const double stalled = 10.0 + 3 * kPeriod + 0.5;
  EXPECT_DOUBLE_EQ(pacer.Deadline(stalled, kPeriod), stalled);
  EXPECT_NEAR(pacer.Deadline(stalled + 0.003, kPeriod), stalled + kPeriod, 1e-9);
  pacer.Reset();
  EXPECT_DOUBLE_EQ(pacer.Deadline(20.0, kPeriod), 20.0) << "after a reset nothing is owed";
}

TEST(FramePacerTest, SleepsUntilTheDeadlineOnTheSteadyClock) {
  const double start = FramePacer::Now();
  FramePacer::SleepUntil(start + 0.005);
  EXPECT_GE(FramePacer::Now(), start + 0.005);
}

}  // namespace
}  // namespace lc

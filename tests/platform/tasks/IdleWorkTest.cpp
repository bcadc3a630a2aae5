// Background work without threads: jobs are resumed slice after slice, in the order they came
// (one posted first goes ahead), within the time a frame gives them; an owner can finish its own
// jobs at once or drop them, half done or not.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/tasks/IdleWork.h"

namespace lc {
namespace {

struct IdleWorkTest : ::testing::Test {
  // The browser build runs many tests in one process: work the engine's tests left queued
  // (clips, navigation meshes) would take these tests' slices.
  void SetUp() override {
    while (IdleWork::Pending()) IdleWork::RunFor(1);
  }
  void TearDown() override {
    IdleWork::Cancel(&a);
    IdleWork::Cancel(&b);
  }
  // A job of `slices` slices that notes each slice it runs in `log`.
  IdleWork::Job Job(char name, int slices) {
    return [this, name, left = slices](double) mutable {
      log += name;
      return --left == 0;
    };
  }
  int a = 0, b = 0;
  std::string log;
};

TEST_F(IdleWorkTest, JobsResumeInOrderAndOnePostedFirstGoesAhead) {
  IdleWork::Post(&a, Job('x', 3));
  IdleWork::Post(&b, Job('y', 1));
  IdleWork::PostFirst(&a, Job('z', 2));
  EXPECT_TRUE(IdleWork::Pending());
  IdleWork::RunFor(10);
  EXPECT_EQ(log, "zzxxxy");
  EXPECT_FALSE(IdleWork::Pending());

  // A job may queue another while it runs; it goes after those already waiting.
  log.clear();
  IdleWork::Post(&a, [this](double) {
    log += 'p';
    IdleWork::Post(&b, Job('q', 1));
    return true;
  });
  IdleWork::Post(&a, Job('r', 1));
  IdleWork::RunFor(10);
  EXPECT_EQ(log, "prq");
}

// A slice is given what is left of the frame's time and none starts once it is spent: a job
// that overruns its slice holds the others over to the next frame.
TEST_F(IdleWorkTest, SlicesGetTheTimeLeftAndNoneStartsAfterIt) {
  double given = 0;
  IdleWork::Post(&a, [&](double seconds) {
    given = seconds;
    log += 's';
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return false;
  });
  IdleWork::Post(&b, Job('t', 1));
  IdleWork::RunFor(0.001);
  EXPECT_EQ(log, "s");
  EXPECT_GT(given, 0);
  EXPECT_LE(given, 0.001);
  IdleWork::RunFor(0);
  IdleWork::RunFor(-1);
  EXPECT_EQ(log, "s");
  IdleWork::Cancel(&a);  // dropped half done
  IdleWork::RunFor(10);
  EXPECT_EQ(log, "st");
  EXPECT_FALSE(IdleWork::Pending());
}

// Finishing runs an owner's jobs to their end at once, with no limit on each slice, and leaves
// the others' in the queue; cancelling drops an owner's without running them.
TEST_F(IdleWorkTest, AnOwnerFinishesOrDropsItsOwnJobs) {
  IdleWork::Post(&b, Job('y', 2));
  IdleWork::Post(&a, Job('x', 2));
  double given = 0;
  IdleWork::Post(&a, [&](double seconds) {
    given = seconds;
    log += 'w';
    return true;
  });
  IdleWork::RunFor(1e-9);  // one slice of y
  IdleWork::Finish(&a);
  EXPECT_EQ(log, "yxxw");
  EXPECT_TRUE(std::isinf(given));
  EXPECT_TRUE(IdleWork::Pending());
  IdleWork::Post(&a, Job('v', 1));
  IdleWork::Cancel(&b);
  IdleWork::RunFor(10);
  EXPECT_EQ(log, "yxxwv");
  EXPECT_FALSE(IdleWork::Pending());
}

}  // namespace
}  // namespace lc

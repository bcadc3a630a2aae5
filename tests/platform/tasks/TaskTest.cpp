/*
 * Drives coroutine tasks through the engine's frame loop and checks when they resume, how they end
 * and who hears of it. A task runs at once up to its first wait, then goes on from within later
 * frames, so the tests start one, step a known number of frames and compare counters.
 * Cancellation, an exception or the destruction of the owning component can end it early.
 */
#include "platform/tasks/Task.h"

#include <stdexcept>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace lc {
namespace {

using TaskTest = test::EngineFixture;

// Ends with counter at frames + 1: one step per loop pass and one after the last wait. With 3
// frames it reads 1 on return, then 2, 3 and 4. The counter is held by reference, so it must
// outlive the task.
Task CountFrames(int& counter, int frames, CancellationToken token = {}) {
  for (int i = 0; i < frames; ++i) {
    ++counter;
    co_await NextFrame(token);
  }
  ++counter;
}

TEST_F(TaskTest, RunsSynchronouslyUpToItsFirstWait) {
  int counter = 0;
  CountFrames(counter, 3);
  EXPECT_EQ(counter, 1);
  Frame();
  EXPECT_EQ(counter, 2);
  Frames(5);
  EXPECT_EQ(counter, 4);
}

TEST_F(TaskTest, NextFrameWaitsPassWhilePausedButDelaysStandStill) {
  int frames = 0;
  bool delayed = false;
  CountFrames(frames, 100);
  // State goes in as parameters, not captures: the closure is a temporary that dies with this
  // statement, while the coroutine keeps its parameters across waits.
  [](bool& done) -> Task {
    co_await Delay(500);
    done = true;
  }(delayed);
  Time::Get().timeScale = 0;
  Frames(60);
  EXPECT_EQ(frames, 61);
  EXPECT_FALSE(delayed);
  Time::Get().timeScale = 1;
  // 500 ms are 30 frames of 1/60 s, so 29 fall just short and two more leave room for rounding.
  Frames(29);
  EXPECT_FALSE(delayed);
  Frames(2);
  EXPECT_TRUE(delayed);
}

TEST_F(TaskTest, DelayCountsScaledMilliseconds) {
  // At half speed 200 ms of game time take 400 ms of frames.
  Time::Get().timeScale = 0.5f;
  int doneAtFrame = -1;
  [](int& at) -> Task {
    co_await Delay(200);
    at = static_cast<int>(Time::Get().frameCount);
  }(doneAtFrame);
  Frames(30);
  // Each frame adds 1000 / 60 * 0.5 = 8.33 ms of game time, and 200 / 8.33 = 24.
  EXPECT_EQ(doneAtFrame, 24);
}

TEST_F(TaskTest, ACancelledWaitEndsTheTaskQuietly) {
  CancellationTokenSource cts;
  int counter = 0;
  Task t = CountFrames(counter, 10, cts.Token());
  Frame();
  cts.Cancel();
  Frames(5);
  // One step at the call and one in the frame before the cancel; the wait never returns to count a
  // third.
  EXPECT_EQ(counter, 2);
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TaskTest, CancellingAnInnerTaskEndsTheTaskAwaitingIt) {
  CancellationTokenSource cts;
  int counter = 0;
  bool outerFinished = false;
  [](int& c, CancellationToken token, bool& finished) -> Task {
    co_await CountFrames(c, 10, token);
    finished = true;
  }(counter, cts.Token(), outerFinished);
  Frames(2);
  cts.Cancel();
  Frames(3);
  EXPECT_FALSE(outerFinished);
  EXPECT_EQ(counter, 3);
}

TEST_F(TaskTest, AwaitingATaskResumesWhenItFinishes) {
  std::vector<std::string> order;
  [](std::vector<std::string>& o) -> Task {
    o.push_back("outer start");
    co_await [](std::vector<std::string>& o2) -> Task {
      o2.push_back("inner start");
      co_await DelayFrames(3);
      o2.push_back("inner end");
    }(o);
    o.push_back("outer end");
  }(order);
  Frames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(TaskTest, ManyTasksAliveAtOnceKeepTheirOwnStateAcrossWaves) {
  // More live tasks than one batch of frames holds, twice over, in waves that end and start
  // while others still run: each must count only its own frames.
  for (int wave = 0; wave < 3; ++wave) {
    std::vector<int> counters(70, 0);
    for (size_t i = 0; i < counters.size(); ++i) CountFrames(counters[i], static_cast<int>(i % 7));
    // The longest task waits 6 frames, so 8 finish them all before counters, which they refer to,
    // goes out of scope.
    Frames(8);
    for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(counters[i], static_cast<int>(i % 7) + 1);
  }
}

struct Ticker : Component {
  int ticks = 0;
  bool finished = false;
  Task Run() {
    for (int i = 0; i < 100; ++i) {
      ++ticks;
      co_await NextFrame();
    }
    finished = true;
  }
};

TEST_F(TaskTest, ATaskEndsWithTheComponentThatStartedIt) {
  GameObject& o = GameObject::Create("ticker");
  Ticker& ticker = o.AddComponent<Ticker>();
  int* ticks = &ticker.ticks;
  Task t = ticker.Run();
  Frames(3);
  EXPECT_EQ(*ticks, 4);
  GameObject::Destroy(o);
  Frame();  // destroyed at the end of this frame; the task must never resume again
  Frames(5);
  EXPECT_TRUE(t.IsCanceled());
}

TEST_F(TaskTest, ATaskWhoseOwnerIsBeingDestroyedIsNotResumedInTheFrameItStillStands) {
  // Cleared pools queue their objects' destruction for the frame's end; a car's run must not
  // go on in the meantime and give back an object that is already going.
  struct Runner : Component {
    // Points at the test's own variable, so the count can still be read once the component is
    // gone.
    int* ticks = nullptr;
    Task Run() {
      for (;;) {
        ++*ticks;
        co_await NextFrame();
      }
    }
  };
  int ticks = 0;
  GameObject& o = GameObject::Create("car");
  Runner& runner = o.AddComponent<Runner>();
  runner.ticks = &ticks;
  Ref<Runner> ref(runner);
  Task t = runner.Run();
  Frame();
  ASSERT_EQ(ticks, 2);
  GameObject::Destroy(o);
  // The pending wait falls due in this same frame, before the object is removed at its end. A
  // count still at 2 shows that the resume was skipped.
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(t.IsCanceled());
}

TEST_F(TaskTest, AnExceptionNobodyAwaitsIsLogged) {
  []() -> Task {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }();
  Frame();
  EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST_F(TaskTest, AnExceptionReachesTheAwaitingTask) {
  std::string caught;
  [](std::string& out) -> Task {
    try {
      co_await []() -> Task {
        throw std::runtime_error("inner failed");
        // Never reached, but it makes this lambda a coroutine. Without it the throw would leave a
        // plain function call and bypass the task being tested.
        co_return;
      }();
    } catch (const std::exception& e) {
      out = e.what();
    }
  }(caught);
  EXPECT_EQ(caught, "inner failed");
  // An exception handed to an awaiting task must not be reported a second time as unobserved.
  EXPECT_FALSE(log.Contains("inner failed"));
}

}  // namespace
}  // namespace lc

// Scene loads and the frame they happen in: waits started while a scene wakes end as many
// frames later as waits started at any other point of a frame.
#include "platform/assets/SceneManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/tasks/Task.h"
#include "support/EngineFixture.h"

namespace lc {

// The frame two waits were started in, and the frames they ended in.
struct WaitFrames {
  int64_t started = -1, nextFrame = -1, delay = -1;
};

// Starts a next-frame wait and a 100 ms delay as it wakes and notes the frame each ends in.
struct WaitProbe : Component {
  using Frames = WaitFrames;
  static inline Frames seen;

  void Awake() override { Start(seen); }
  static void Start(Frames& into) {
    into = {Time::Get().frameCount, -1, -1};
    [](Frames& f) -> Task {
      co_await NextFrame();
      f.nextFrame = Time::Get().frameCount;
    }(into);
    [](Frames& f) -> Task {
      co_await Delay(100);
      f.delay = Time::Get().frameCount;
    }(into);
  }
};

LC_REGISTER_COMPONENT(WaitProbe, "TestWaiter")

namespace {

class SceneManagerTest : public test::EngineFixture {
 protected:
  EngineConfig Config() override {
    EngineConfig c;
    c.assetRoot = "tests/fixtures/assets";
    return c;
  }
};

TEST_F(SceneManagerTest, WaitsStartedWhileASceneWakesEndInLaterFramesLikeAnyOthers) {
  Frames(3);
  WaitFrames between;
  WaitProbe::Start(between);  // as from an Update: the frame counted so far is the current one
  SceneManager::Get().LoadSceneAsync("WaitScene");
  Frame();  // the load happens at the start of this frame
  const WaitFrames& waking = WaitProbe::seen;
  ASSERT_EQ(SceneManager::Get().ActiveSceneName(), "WaitScene");
  EXPECT_EQ(waking.started, between.started + 1);
  EXPECT_EQ(waking.nextFrame, -1) << "resumed in the load's own frame";
  Frames(10);
  for (const WaitFrames& f : {between, waking}) {
    EXPECT_EQ(f.nextFrame, f.started + 1);
    EXPECT_EQ(f.delay, f.started + 6);  // 100 ms at 60 frames a second
  }
}

TEST_F(SceneManagerTest, ARemovedLoadListenerIsNotCalledAgain) {
  int kept = 0, removed = 0;
  SceneManager& scenes = SceneManager::Get();
  size_t a = scenes.AddLoadedListener([&](Scene&) { ++removed; });
  size_t b = scenes.AddLoadedListener([&](Scene&) { ++kept; });
  scenes.LoadSceneAsync("WaitScene");
  Frame();
  scenes.RemoveLoadedListener(a);
  scenes.LoadSceneAsync("WaitScene");
  Frame();
  scenes.RemoveLoadedListener(b);
  scenes.LoadSceneAsync("WaitScene");
  Frame();
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(kept, 2);
}

}  // namespace
}  // namespace lc

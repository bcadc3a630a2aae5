// The replay of a first run, which opened the tutorial: the replay pages through it as the
// player did, and a press that ends the replay there leaves the death screen clear of the pages,
// over a still field, with its way on to a new run.
#include "platform/core/Time.h"
#include "scenario/ScenarioFixture.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

class ReplayTutorialScenario : public ScenarioTest {
 protected:
  static bool Shown(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // Taps through the tutorial's pages and starts on the last one.
  void PageThroughTutorial() {
    for (int i = 0; i < 12 && Shown("Canvas/TutorialPanel"); ++i) {
      Tap(Shown("Canvas/TutorialPanel/NextTutorialPageBtn")
              ? "Canvas/TutorialPanel/NextTutorialPageBtn"
              : "Canvas/TutorialPanel/CloseTutorialPanelBtn");
      Frames(10);
    }
  }
};

TEST_F(ReplayTutorialScenario, APressOnTheReplaysTutorialPagesLeavesADeathScreenThatPlaysAgain) {
  StartTitle(nullptr);  // a first start: the first run opens the tutorial
  Tap("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(SecondsUntil(5, [] { return Shown("Canvas/TutorialPanel"); }))
      << "a first run opened no tutorial";
  PageThroughTutorial();
  ASSERT_FALSE(Shown("Canvas/TutorialPanel"));
  Seconds(1);
  ASSERT_TRUE(Cat());
  Cat()->Dead("淹死");
  ASSERT_TRUE(SecondsUntil(4, [] { return Shown("Canvas/ResultList/WatchReplayBtn"); }))
      << "no replay offered";

  Ref<PlayScenesControl> run = PlayScenesControl::Instance;
  Tap("Canvas/ResultList/WatchReplayBtn");
  ASSERT_TRUE(SecondsUntil(3, [&] { return !run.Get() && Shown("Canvas/HUD/ReplayLabel"); }))
      << "the replay did not start";
  Frames(20);  // the replayed run is on its tutorial pages, as the player was
  Tap("Canvas/HUD");
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/HUD/ReplayLabel")) << "the press did not end the replay";
  EXPECT_TRUE(Shown("Canvas/ResultList"));
  EXPECT_FALSE(Shown("Canvas/TutorialPanel")) << "the replay's tutorial stays over the death screen";
  EXPECT_EQ(Time::Get().timeScale, 0);

  run = PlayScenesControl::Instance;
  Tap("Canvas/ResultList/RestartBtn");
  ASSERT_TRUE(SecondsUntil(3, [&] { return !run.Get() && PlayScenesControl::Instance.Get(); }))
      << "Restart on the death screen started no run";
  Seconds(0.5f);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel")) << "the second run opened the tutorial again";
  EXPECT_FALSE(Shown("Canvas/ResultList"));
  EXPECT_EQ(Time::Get().timeScale, 1);
  ASSERT_TRUE(Cat());
  const glm::vec3 from = CatPos();
  Hold(0, 1);
  Seconds(1);
  EXPECT_GT(glm::length(CatPos() - from), 0.5f) << "the new run does not play";
}

}  // namespace
}  // namespace lc::test

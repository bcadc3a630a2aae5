// The title's demo: a title left alone plays a run by itself, marked as a demo, and the
// player's first press takes the game back to the title with the record as it was.
#include "platform/core/Files.h"
#include "scenario/ScenarioFixture.h"
#include "sim/DemoMode.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

class DemoScenario : public ScenarioTest {
 protected:
  std::string SaveText() const {
    std::string text, error;
    EXPECT_TRUE(Files::ReadAllText(SavePath(), text, error)) << error;
    return text;
  }
  bool OnTitle() const {
    return TitleSceneControl::Instance.Get() && !UIControl::instance.Get() &&
           !SceneManager::Get().HasPending();
  }
  // Idles on the title until the demo's run has started; the save as it was before.
  std::string IdleIntoDemo() {
    // A record that never played a game, so a tutorial would open if the demo let it.
    WriteSave({{"Money", 250}, {"bestScore", 12.5}});
    StartTitle(nullptr);
    const std::string before = SaveText();
    Seconds(DemoMode::kIdleSeconds - 2);
    EXPECT_TRUE(OnTitle()) << "a demo before the title was left alone long enough";
    EXPECT_TRUE(SecondsUntil(5, [] {
      RoundControl* rc = RoundControl::Instance.Get();
      return rc && rc->Cat.Get() && !SceneManager::Get().HasPending();
    }));
    return before;
  }
};

TEST_F(DemoScenario, AnIdleTitlePlaysADemoThatAKeyEndsWithTheSaveUntouched) {
  const std::string before = IdleIntoDemo();
  ASSERT_FALSE(HasFatalFailure());
  UIControl* ui = UIControl::instance.Get();
  ASSERT_TRUE(ui && ui->DemoLabel.Get());
  EXPECT_TRUE(ui->DemoLabel->activeInHierarchy());
  // No tutorial for a record that never played: the demo is not the player's first game.
  EXPECT_FALSE(ui->TutorialPanel->activeInHierarchy());
  const glm::vec3 start = CatPos();
  Seconds(6);
  ASSERT_TRUE(Cat());
  EXPECT_GT(glm::length(CatPos() - start), 2.0f) << "the autopilot did not move the cat";

  Drive(R"([{"at": 0, "press": "Confirm"}, {"at": 0.05, "release": "Confirm"}])");
  ASSERT_TRUE(SecondsUntil(3, [&] { return OnTitle(); }));
  Seconds(1);
  // The press only ended the demo: the title did not start a game with it.
  EXPECT_TRUE(OnTitle());
  EXPECT_FALSE(DemoMode::Running());
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(Info().GetMoney(), 250);
  EXPECT_EQ(Info().GetBestScore(), 12.5f);
  EXPECT_EQ(Info().SaveInfo->playTimes, 0);
}

TEST_F(DemoScenario, ATapEndsTheDemoAndATitleTouchedInTimeStartsNone) {
  StartTitle();
  Seconds(DemoMode::kIdleSeconds - 5);
  Drive(R"([{"at": 0, "pointer": "down", "id": 1, "position": [400, 300]},
            {"at": 0.05, "pointer": "up", "id": 1, "position": [400, 300]}])");
  Seconds(DemoMode::kIdleSeconds - 3);
  EXPECT_TRUE(OnTitle()) << "a touch on the title did not count as a player being there";
  ASSERT_TRUE(SecondsUntil(6, [] { return RoundControl::Instance.Get() != nullptr; }));
  Seconds(2);
  Drive(R"([{"at": 0, "pointer": "down", "id": 1, "position": [400, 300]},
            {"at": 0.05, "pointer": "up", "id": 1, "position": [400, 300]}])");
  EXPECT_TRUE(SecondsUntil(3, [&] { return OnTitle(); }));
}

TEST_F(DemoScenario, ADemoRunThatEndsGoesBackToTheTitleWithNothingCounted) {
  const std::string before = IdleIntoDemo();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(2);
  ASSERT_TRUE(Cat());
  Cat()->Dead("被撞飞");
  // The death screen comes up, the autopilot lets it settle, and the title returns by itself.
  ASSERT_TRUE(SecondsUntil(8, [&] { return OnTitle(); }));
  EXPECT_FALSE(DemoMode::Running());
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(Info().GetMoney(), 250);
  EXPECT_EQ(Info().SaveInfo->playTimes, 0);
  // Left alone again, the title plays another demo.
  EXPECT_TRUE(SecondsUntil(DemoMode::kIdleSeconds + 2, [] { return DemoMode::Running(); }));
}

}  // namespace
}  // namespace lc::test

// The title scene with the real assets: its music, the money shown, and the start button
// leading into a run with the pools and player-data subscribers cleared.
#include "data/InfoMgr.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"
#include "resources/ManagersFixture.h"
#include "resources/ResControl.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

class TitleSceneControlTest : public ManagersTest {
 protected:
  void SetUp() override { StartEngine(LANECAT_ASSET_DIR); }
  bool BootToTitle() {
    SceneManager::Get().LoadSceneAsync("Boot");
    for (int i = 0; i < 60; ++i) {
      Step();
      if (SceneManager::Get().ActiveSceneName() == "Title" && TitleSceneControl::Instance)
        return true;
    }
    return false;
  }
};

TEST_F(TitleSceneControlTest, PlaysTheTitleMusicAndShowsTheMoney) {
  ASSERT_TRUE(BootToTitle());
  TitleSceneControl* title = TitleSceneControl::Instance.Get();
  AudioBoy* music = title->bgmAB.Get();
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->isPlayling());
  EXPECT_EQ(music->PlayList, std::vector<std::string>{"BGM花田曼波波波"});
  ASSERT_TRUE(title->MoneyText);
  EXPECT_EQ(title->MoneyText->text, "100");
  InfoMgr::instance->AddMoney(23.6f);
  EXPECT_EQ(title->MoneyText->text, "124");
}

TEST_F(TitleSceneControlTest, TheStartButtonClearsTheTitleAndStartsARun) {
  ASSERT_TRUE(BootToTitle());
  Ref<AudioBoy> music = TitleSceneControl::Instance->bgmAB;
  std::vector<Button*> buttons;
  World::Get().FindObjectsOfType(buttons);
  Button* start = nullptr;
  for (Button* b : buttons)
    if (b->gameObject().Path() == "Canvas/MainPanel/StartBtn") start = b;
  ASSERT_TRUE(start);
  start->onClick.Invoke();
  EXPECT_EQ(InfoMgr::instance->MoneyChangeEvent.Count(), 0u);
  Step(3);
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Play");
  EXPECT_FALSE(music);  // given back, then destroyed with the pools
  EXPECT_FALSE(TitleSceneControl::Instance);
}

}  // namespace
}  // namespace lc::test

// Daily missions in the assembled game: the list the start-up check makes by the hour, progress
// from real pick-ups reaching the death screen's panel, and rewards claimed there and on the
// title by clicking the real widgets.
#include <set>

#include "data/MissionInfo.h"
#include "platform/core/Clock.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

class MissionScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    Clock::SetFixed({2026, 5, 4, 10, 0, 0});
    ScenarioTest::SetUp();
  }
  void TearDown() override {
    ScenarioTest::TearDown();
    Clock::Set(nullptr);
  }
  /// Replaces the day's list with missions of `types`, the first one active, and lets the
  /// scenes know as a new day's list does.
  void GiveMissions(std::initializer_list<MissionType> types) {
    Info().InactivesMissions.clear();
    Info().ActiveMission = nullptr;
    for (MissionType t : types)
      Info().InactivesMissions.push_back(std::make_shared<MissionInfo>(t));
    Info().LoadInactiveMission();
    Info().FreshDailyMissionEvent.Invoke();
  }
  static TitleSceneControl& Title() { return *TitleSceneControl::Instance; }
  /// Ends the engine as the process would and starts it again over the same data folder.
  void Restart() {
    Engine::Get().Shutdown();
    EngineConfig config;
    config.dataPath = dataDir;
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(MakeBackend(), config, err)) << err;
  }
  float SavedMoney() { return ReadSave()["Money"].get<float>(); }
};

TEST_F(MissionScenario, EveryStartHasTheDaysListAndTheNightKeepsTheEveningsOne) {
  struct Case {
    const char* what;
    bool haveSave;
    int hour;
    size_t missions;
  } cases[] = {
      {"a save, at 10:00", true, 10, 5},
      {"a first start, at 02:30", false, 2, 5},
      {"a save, at 02:30", true, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Clock::SetFixed({2026, 5, 4, c.hour, 30, 0});
    const int saves = log.Count("游戏数据已保存");
    StartTitle(c.haveSave ? json::object() : json());
    EXPECT_EQ(Info().InactivesMissions.size(), c.missions);
    ASSERT_TRUE(TitleSceneControl::Instance);
    if (c.missions) {
      EXPECT_EQ(Title().DailyMissionBtnText->text, "每日任务");
      EXPECT_EQ(Title().MissionTipText->text, Info().GetCurrentMissionDescription());
    } else {
      EXPECT_EQ(Title().DailyMissionBtnText->text, "无任务");
      EXPECT_EQ(Title().MissionTipText->text, "每日任务都做完了，明天再来吧");
    }
    // A save with no list kept for its day is written again with a new one; a first start
    // writes nothing until something is saved.
    EXPECT_EQ(log.Count("游戏数据已保存") - saves, c.haveSave ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(SavePath()), c.haveSave);
  }
  // The game left running from 02:30 makes the new day's list at the first check after 04:00,
  // and the title's button follows.
  const std::string night = Info().GetCurrentMissionDescription();
  Clock::SetFixed({2026, 5, 4, 4, 1, 0});
  int refreshes = log.Count("刷新每日任务");
  // Someone at the title all along: a key pressed every ten seconds keeps the idle demo away
  // (only a press counts as a touch, not a key held down).
  std::string presses = "[";
  for (int s = 0; s < 84; s += 10)
    presses += (s ? ", " : "") + std::string("{\"at\": ") + std::to_string(s) +
               ", \"press\": \"Run\"}, {\"at\": " + std::to_string(s) + ".5, \"release\": \"Run\"}";
  Drive(presses + "]");
  Frames(5001);
  EXPECT_EQ(Info().InactivesMissions.size(), 5u);
  EXPECT_EQ(log.Count("刷新每日任务"), refreshes + 1);
  EXPECT_EQ(Title().DailyMissionBtnText->text, "每日任务");
  EXPECT_EQ(Title().MissionTipText->text, Info().GetCurrentMissionDescription());
  EXPECT_NE(night, "");
}

// The list and its progress last the day: a restart at any hour of it (the night after
// included) finds the same missions, the same one active and the counts made so far, and the
// save keeps its keys as they were.
TEST_F(MissionScenario, MissionsAndTheirProgressSurviveARestartTheSameDay) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  GiveMissions({MissionType::累积拾取金币, MissionType::吃小鱼干, MissionType::打开垃圾桶});
  auto keysOfSave = [&] {
    const json save = ReadSave();
    std::set<std::string> k;
    for (auto& [key, v] : save.items()) k.insert(key);
    return k;
  };
  const std::set<std::string> saveKeys = keysOfSave();
  // Coins picked up in play count towards the active mission; the death screen saves.
  const glm::vec3 start = CatPos();
  for (int i = 0; i < 3; ++i) Place("金币", {start.x + 1.5f + 0.9f * float(i), 1.0f, start.z});
  Hold(1, 0);
  ASSERT_TRUE(SecondsUntil(
      4, [&] { return Info().GetMissionAddtionByType(MissionType::累积拾取金币) >= 3; }));
  Hold(0, 0);
  const float coins = Info().GetMissionProgress(*Info().GetCurrentMissionInfo());
  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(2, [&] { return ui->ResultList->activeSelf(); }));

  for (int hour : {18, 23, 2}) {
    SCOPED_TRACE(hour);
    Clock::SetFixed({2026, 5, hour < 4 ? 5 : 4, hour, 15, 0});
    const int refreshes = log.Count("刷新每日任务");
    Restart();
    StartTitle(json());  // the save on disk as the game left it
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(log.Count("刷新每日任务"), refreshes);
    ASSERT_EQ(Info().InactivesMissions.size(), 3u);
    EXPECT_EQ(Info().InactivesMissions[1]->missionType, MissionType::吃小鱼干);
    ASSERT_TRUE(Info().GetCurrentMissionInfo());
    EXPECT_EQ(Info().GetCurrentMissionInfo()->missionType, MissionType::累积拾取金币);
    EXPECT_EQ(Info().GetMissionProgress(*Info().GetCurrentMissionInfo()), coins);
    EXPECT_EQ(Title().MissionTipText->text, Info().GetCurrentMissionDescription());
    // The trash-can mission asks for at least one.
    EXPECT_GE(Info().InactivesMissions[2]->target, 1);
    EXPECT_EQ(keysOfSave(), saveKeys);
  }
  // The next day at 04:00 brings a new list.
  Clock::SetFixed({2026, 5, 5, 4, 0, 0});
  Restart();
  StartTitle(json());
  EXPECT_EQ(Info().InactivesMissions.size(), 5u);
}

TEST_F(MissionScenario, CoinsPickedInARunFillTheCoinMissionAndTheDeathScreenPaysIt) {
  StartRun();
  GiveMissions({MissionType::累积拾取金币, MissionType::吃小鱼干});
  // Ten coins in a row along the cat's clear grass lane, and the cat walks through them.
  glm::vec3 start = CatPos();
  for (int i = 0; i < 10; ++i) Place("金币", {start.x + 1.5f + 0.9f * i, 1.0f, start.z});
  Hold(1, 0);
  ASSERT_TRUE(SecondsUntil(
      8, [&] { return Info().GetMissionAddtionByType(MissionType::累积拾取金币) >= 10; }))
      << "the cat picked " << Info().GetMissionAddtionByType(MissionType::累积拾取金币) << " from "
      << start.x << "," << start.y << "," << start.z << " to " << CatPos().x << "," << CatPos().y
      << "," << CatPos().z;
  Hold(0, 0);
  Frames(2);
  const float money = Info().GetMoney();

  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(2, [&] { return ui->ResultList->activeSelf(); }));
  lc::Button* claim = ui->MissionCompleteBtn.Get();
  EXPECT_TRUE(ui->MissionInfoPart->gameObject().activeInHierarchy());
  EXPECT_EQ(ui->MissionDescription->text, "累计拾取10枚金币");
  EXPECT_FALSE(claim->interactable);
  // The bar runs up over a second, through the counts in between, and then offers the claim.
  std::set<std::string> shown;
  ASSERT_TRUE(SecondsUntil(2, [&] {
    shown.insert(ui->MissionCompleteInfoText->text);
    return claim->interactable;
  }));
  EXPECT_GE(shown.size(), 4u);
  EXPECT_TRUE(shown.count("5/10"));
  EXPECT_EQ(ui->MissionCompleteInfoText->text, "领取");
  EXPECT_FLOAT_EQ(ui->MissionSliderFill->fillAmount, 1);

  Click(claim->gameObject().Path());
  const float reward = Info().GetMoney() - money;
  EXPECT_GE(reward, 40);
  EXPECT_LE(reward, 60);
  EXPECT_FLOAT_EQ(SavedMoney(), Info().GetMoney());
  EXPECT_EQ(Info().ActiveMission->missionType, MissionType::吃小鱼干);
  EXPECT_EQ(Info().InactivesMissions.size(), 1u);
  EXPECT_FALSE(claim->interactable);  // one claim per mission, also during the fade
  // The panel fades out and comes back with the next mission.
  Seconds(0.25f);
  EXPECT_LT(ui->MissionInfoPart->alpha, 1);
  EXPECT_GT(ui->MissionInfoPart->alpha, 0);
  Seconds(0.35f);
  EXPECT_EQ(ui->MissionInfoPart->alpha, 1);
  EXPECT_EQ(ui->MissionDescription->text, "吃50条小鱼干");
  EXPECT_EQ(ui->MissionCompleteInfoText->text, "0/50");
}

TEST_F(MissionScenario, ARunCountsTowardsTheTitleMissionWhichIsClaimedThere) {
  StartTitle();
  GiveMissions({MissionType::开始一把新游戏, MissionType::累积拾取金币, MissionType::打开垃圾桶});
  EXPECT_EQ(Title().DailyMissionBtnText->text, "每日任务");
  EXPECT_FALSE(Title().DailyMissionCompleteIcon->activeSelf());
  EXPECT_EQ(Title().MissionTipText->text, "开始一把新游戏");

  // A game started from the title and left through the pause menu.
  Click("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return UIControl::instance.IsValid(); }));
  Seconds(1);
  Drive(R"([{"at": 0, "press": "Menu"}, {"at": 0.05, "release": "Menu"}])");
  Frames(4);
  ASSERT_TRUE(UIControl::instance->MenuList->activeSelf());
  Click(ButtonCalling("BackToMenu"));
  ASSERT_TRUE(StepUntil([] { return TitleSceneControl::Instance.IsValid(); }));

  EXPECT_EQ(Title().DailyMissionBtnText->text, "领取奖励");
  EXPECT_TRUE(Title().DailyMissionCompleteIcon->activeSelf());
  const float money = Info().GetMoney();
  Click("Canvas/MainPanel/DailyMissionBtn");
  const float reward = Info().GetMoney() - money;
  EXPECT_GE(reward, 40);
  EXPECT_LE(reward, 60);
  EXPECT_EQ(Title().MoneyText->text, std::to_string(int(std::lround(Info().GetMoney()))));
  EXPECT_FLOAT_EQ(SavedMoney(), Info().GetMoney());
  EXPECT_EQ(Title().DailyMissionBtnText->text, "每日任务");
  EXPECT_FALSE(Title().DailyMissionCompleteIcon->activeSelf());
  EXPECT_EQ(Title().MissionTipText->text, "累计拾取10枚金币");
  // Not reached: a click only shows the tip.
  Click("Canvas/MainPanel/DailyMissionBtn");
  EXPECT_TRUE(Title().MissionTipPanel->gameObject().activeSelf());
  EXPECT_NEAR(Info().GetMoney(), money + reward, 1e-3);

  // The last mission, a trash-can one, asks for cans knocked open; once they are, claiming it
  // leaves the list done.
  Info().ClaimReward();
  Title().FreshMissionBtn();
  EXPECT_EQ(Title().DailyMissionBtnText->text, "每日任务");
  EXPECT_EQ(Title().MissionTipText->text, "撞开5个垃圾桶");
  Info().AddMissionProcess(MissionType::打开垃圾桶, 5);  // as five cans knocked open count
  Title().FreshMissionBtn();
  EXPECT_EQ(Title().DailyMissionBtnText->text, "领取奖励");
  Click("Canvas/MainPanel/DailyMissionBtn");
  EXPECT_FALSE(Info().ActiveMission);
  EXPECT_EQ(Title().DailyMissionBtnText->text, "无任务");
  EXPECT_EQ(Title().MissionTipText->text, "每日任务都做完了，明天再来吧");
  const float after = Info().GetMoney();
  Click("Canvas/MainPanel/DailyMissionBtn");
  EXPECT_TRUE(Title().MissionTipPanel->gameObject().activeSelf());
  EXPECT_EQ(Info().GetMoney(), after);
}

TEST_F(MissionScenario, EachClickShowsTheTipForThreeSecondsBeforeItFades) {
  StartTitle();
  GiveMissions({MissionType::吃小鱼干});
  CanvasGroup* tip = Title().MissionTipPanel.Get();
  EXPECT_FALSE(tip->gameObject().activeSelf());
  Click("Canvas/MainPanel/DailyMissionBtn");
  Seconds(2);
  Click("Canvas/MainPanel/DailyMissionBtn");
  Seconds(2.9f);
  EXPECT_TRUE(tip->gameObject().activeSelf());
  EXPECT_EQ(tip->alpha, 1);
  Seconds(0.35f);
  EXPECT_GT(tip->alpha, 0);
  EXPECT_LT(tip->alpha, 1);
  Seconds(0.35f);
  EXPECT_FALSE(tip->gameObject().activeSelf());
  EXPECT_FALSE(Title().isFadingMissionPanel);
  // The tip fits its text: the panel grows with a longer description.
  EXPECT_GT(tip->GetComponent<RectTransform>()->sizeDelta.y, 40);
}

}  // namespace
}  // namespace lc::test

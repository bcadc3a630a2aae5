// The save file as a player meets it: a damaged value costs that value alone, and a file the
// game cannot read at all is kept beside the new one while play goes on with a fresh record.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "ui/SaveNotice.h"

namespace lc::test {
namespace {

class SaveScenario : public ScenarioTest {
 protected:
  // After four in the morning: the boot's daily check regenerates the missions and saves.
  void SetUp() override {
    Clock::SetFixed({2026, 6, 1, 10, 0, 0});
    ScenarioTest::SetUp();
  }
  void TearDown() override {
    ScenarioTest::TearDown();
    Clock::Set(nullptr);
  }
  std::string ReadText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(SaveScenario, AnImpossibleMoneyFallsBackAloneAndIsNeverWritten) {
  StartRun({{"Money", 1e39}, {"bestScore", 345.5}, {"language", 1}});
  EXPECT_TRUE(log.Contains(SavePath() + ": Money: ", LogLevel::Error));
  EXPECT_EQ(Info().GetMoney(), 100);
  EXPECT_EQ(Info().GetBestScore(), 345.5f);
  EXPECT_EQ(Info().SaveInfo->language, Language::English);
  EXPECT_EQ(Info().SaveInfo->playTimes, 3);
  ASSERT_TRUE(ui->MoneyText.Get());
  EXPECT_EQ(ui->MoneyText->text, "100");
  // The boot wrote the record back: valid JSON, the money at its default, the rest as it was.
  json saved = ReadSave();
  EXPECT_EQ(saved["Money"], 100);
  EXPECT_EQ(saved["bestScore"], 345.5);
  EXPECT_EQ(saved["language"], 1);
  EXPECT_EQ(saved["playTimes"], 3);
  // The next start reads it without a complaint.
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(60, [&] { return !Cat()->isAlive; }));
  Seconds(2);  // the death screen saves the finished run
  EXPECT_EQ(ReadSave()["playTimes"], 4);
  EXPECT_EQ(ReadSave()["Money"].get<float>(), Info().GetMoney());
}

TEST_F(SaveScenario, AnUnreadableSaveIsKeptBesideAndPlayGoesOnWithAFreshRecord) {
  const std::string damaged = "{\"Money\": 999, \"bestScore\": 12";
  { std::ofstream(SavePath(), std::ios::binary) << damaged; }
  StartPlay();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(log.Count("存档加载错误:" + SavePath() + ": "), 1);
  EXPECT_EQ(Info().GetMoney(), 100);
  // A fresh record is a first game: the tutorial opens. Page through it and close it.
  ASSERT_TRUE(ui->TutorialPanel.Get() && ui->TutorialPanel->activeInHierarchy());
  for (int page = 0; page < 10 && !ui->CloseTutorialPanelBtn->activeInHierarchy(); ++page) {
    Drive(R"([{"at": 0, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"}])");
    Frames(2);
  }
  Drive(R"([{"at": 0, "click": "Canvas/TutorialPanel/CloseTutorialPanelBtn"}])");
  Frames(2);
  ASSERT_FALSE(ui->TutorialPanel->activeInHierarchy());
  EXPECT_EQ(ReadText(SavePath()), damaged);  // untouched until the first save
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(60, [&] { return !Cat()->isAlive; }));
  Seconds(2);
  EXPECT_EQ(ReadText(SavePath() + ".corrupt"), damaged);
  json saved = ReadSave();
  EXPECT_EQ(saved["playTimes"], 1);
  EXPECT_EQ(saved["Money"].get<float>(), Info().GetMoney());
}

// A save that fails (here the file's place is taken by a folder, as a full disk or a read-only
// folder would make it fail) is told on screen in the player's language, the run goes on, and
// the next save point writes the record once it can.
TEST_F(SaveScenario, AFailedSaveIsToldOnScreenAndTheNextSavePointTriesAgain) {
  StartRun({{"language", 1}});
  std::vector<SaveNotice*> notices;
  World::Get().FindObjectsOfType(notices);
  ASSERT_EQ(notices.size(), 1u);
  SaveNotice& notice = *notices[0];
  EXPECT_FALSE(notice.showing());
  std::filesystem::remove(SavePath());
  std::filesystem::create_directories(SavePath());
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(60, [&] { return !Cat()->isAlive; }));
  Seconds(2);  // the death screen saves the finished run
  EXPECT_TRUE(log.Contains("保存游戏数据失败:", LogLevel::Error));
  ASSERT_TRUE(notice.showing());
  EXPECT_EQ(notice.text()->text, "Could not save. The game will try again at the next save.");
  Seconds(notice.showSeconds + 0.5f);
  EXPECT_FALSE(notice.showing()) << "the notice goes after a few seconds";

  // Another run to its end, whose death screen saves again.
  auto playAgain = [&] {
    Click("Canvas/ResultList/RestartBtn");
    Seconds(1);
    Hold(0, 1);
    ASSERT_TRUE(SecondsUntil(60, [&] { return Cat() && !Cat()->isAlive; }));
    Seconds(2);
  };
  // In Chinese the next failure says it in Chinese.
  Info().SaveInfo->language = Language::简体中文;
  playAgain();
  ASSERT_TRUE(notice.showing());
  EXPECT_EQ(notice.text()->text, "存档失败，下次存档时会再试");

  // The folder is freed: the next save point writes the whole record, and the notice goes.
  std::filesystem::remove_all(SavePath());
  const int played = Info().SaveInfo->playTimes;
  playAgain();
  EXPECT_FALSE(notice.showing());
  EXPECT_EQ(ReadSave()["playTimes"], played + 1);
  EXPECT_EQ(ReadSave()["language"], 0);
}

}  // namespace
}  // namespace lc::test

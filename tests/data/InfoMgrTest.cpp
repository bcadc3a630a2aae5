// The player data manager: first start, a save read back, a damaged save kept aside, write
// failures, the singleton, the money event and the daily missions that Init sets going.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/World.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

// Binary mode keeps the bytes as they are on disk, so texts and sizes compare exactly. A file that
// cannot be opened reads as an empty string, so a missing save fails the comparison that follows
// instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The stream is a temporary and closes at the end of the
// statement, so the text is on disk before the next line of a test starts the manager.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test runs at a known time, since the daily missions depend on the hour: 10:00 on 1 March
// 2024 lies after the 04:00 change of day. Tests that need another hour or day move the clock
// themselves.
class InfoMgrTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    Clock::SetFixed({2024, 3, 1, 10, 0, 0});
  }
  void TearDown() override {
    // The clock is shared by the whole process, so a time left fixed here would leak into tests
    // that run later.
    Clock::Set(nullptr);
    ManagersTest::TearDown();
  }
  /// Ends the engine (as the process would) and starts it again over the same data folder.
  InfoMgr& Restart() {
    std::string keep = dataDir;
    // The manager a test held belongs to the engine that ends here. After Restart only the
    // returned reference may be used, and values wanted from the old one must be copied
    // beforehand.
    Engine::Get().Shutdown();
    EngineConfig config;
    config.assetRoot = FixtureRoot();
    config.dataPath = keep;
    std::string err;
    // ASSERT_TRUE needs a function returning void, so a failed Init is only recorded here and the
    // code goes on to StartedInfo.
    EXPECT_TRUE(Engine::Get().Init(nullptr, config, err)) << err;
    return StartedInfo();
  }
};

TEST_F(InfoMgrTest, AFirstStartMakesTheDefaultRecordAndWritesNothing) {
  LogCapture log;
  InfoMgr& info = StartedInfo();
  // The loop below indexes the first three lines, so a shorter log has to stop the test here. Only
  // those three are compared; the start may log more after them.
  ASSERT_GE(log.lines().size(), 3u);
  std::vector<std::string> first;
  for (size_t i = 0; i < 3; ++i) first.push_back(log.lines()[i].text);
  EXPECT_EQ(first, (std::vector<std::string>{"无本地存档", "未读取到存档", "新建存档"}));
  ASSERT_TRUE(info.SaveInfo);
  EXPECT_EQ(info.GetMoney(), 100);
  EXPECT_EQ(info.GetCurrentSCatkinID(), "Cat000");
  EXPECT_EQ(info.GetCurrentDogSkinID(), "Dog001");
  // Status 2 means the skin in use; an owned skin that is not in use gives 1.
  EXPECT_EQ(info.CheckCatSkinStatus("Cat000"), 2);
  EXPECT_EQ(info.CheckDogSkinStatus("Dog001"), 2);
  EXPECT_EQ(info.SaveInfo->language, Language::简体中文);
  EXPECT_FALSE(info.SaveInfo->cameraIsOrthographic);
  EXPECT_EQ(info.SaveInfo->fieldOfView, 25);
  EXPECT_EQ(info.SaveInfo->screenOrientation, 3);
  // A new install has its five missions at once, the first active.
  EXPECT_EQ(info.InactivesMissions.size(), 5u);
  // Compares addresses: the active mission is the front entry of the list itself, not a copy of
  // it.
  EXPECT_EQ(info.GetCurrentMissionInfo(), info.InactivesMissions.front().get());
  EXPECT_EQ(InfoMgr::instance.Get(), &info);
  EXPECT_EQ(info.gameObject().scene(), &World::Get().persistentScene());
  // Gives the running engine a chance to write on its own before the check that no file has
  // appeared.
  Step(10);
  EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(InfoMgrTest, ASavedRecordIsReadBackAfterARestart) {
  InfoMgr& info = StartedInfo();
  // A negative amount is allowed: 100 - 42.6 leaves 57.4.
  info.AddMoney(-42.6f);
  info.UnlockCatSkin("Cat002");
  info.SelectCatSkin("Cat002");
  info.SaveInfo->language = Language::English;
  ASSERT_TRUE(info.Save());
  const std::string written = ReadFile(SavePath());
  // The comma after the number matters: without it a longer text such as 57.40000153 would match
  // too.
  EXPECT_NE(written.find("\"Money\": 57.4,"), std::string::npos) << written;
  LogCapture log;
  InfoMgr& again = Restart();
  EXPECT_TRUE(log.Contains("读取到存档", LogLevel::Info));
  EXPECT_FALSE(log.Contains("新建存档"));
  // Compared without a tolerance, because the text in the file has to give back the very same
  // float.
  EXPECT_EQ(again.GetMoney(), 57.4f);
  EXPECT_TRUE(again.HaveEnoughMoney(57));
  EXPECT_FALSE(again.HaveEnoughMoney(58));
  EXPECT_EQ(again.CheckCatSkinStatus("Cat002"), 2);
  // Selecting Cat002 took the place of Cat000, which stays owned and so drops from 2 to 1.
  EXPECT_EQ(again.CheckCatSkinStatus("Cat000"), 1);
  EXPECT_EQ(again.SaveInfo->language, Language::English);
}

TEST_F(InfoMgrTest, MoneyAddedIsLostWithoutASave) {
  InfoMgr& info = StartedInfo();
  ASSERT_TRUE(info.Save());
  // The 150 exists in memory only. The restart reads the 100 saved before it, which also shows
  // that shutting down does not save.
  info.AddMoney(50);
  InfoMgr& again = Restart();
  EXPECT_EQ(again.GetMoney(), 100);
}

TEST_F(InfoMgrTest, AMalformedSaveStartsOnDefaultsAndIsKeptAsideByTheFirstSave) {
  // Cut off inside a string, so the text does not parse. The 999 is readable in it, yet the money
  // checked below must be the default 100, not a value salvaged from the damage.
  const std::string damaged = "{\"Money\": 999, \"currentSkinId\": \"Cat0";
  WriteFile(SavePath(), damaged);
  LogCapture log;
  InfoMgr& info = StartedInfo();
  // One line, naming the file.
  EXPECT_EQ(log.Count("存档加载错误:"), 1);
  EXPECT_TRUE(log.Contains("存档加载错误:" + SavePath() + ": ", LogLevel::Error));
  EXPECT_TRUE(log.Contains("新建存档"));
  EXPECT_EQ(info.GetMoney(), 100);
  Step(5);
  EXPECT_EQ(ReadFile(SavePath()), damaged);  // untouched until a save

  // CostMoney saves by itself and returns whether that worked. This is the first save since the
  // damaged file was found, so it sets the old bytes aside as .corrupt and writes the new record
  // with 100 - 10 = 90.
  ASSERT_TRUE(info.CostMoney(10));
  EXPECT_EQ(ReadFile(SavePath() + ".corrupt"), damaged);
  EXPECT_NE(ReadFile(SavePath()).find("\"Money\": 90,"), std::string::npos);
  // Later saves replace the save itself and leave the kept file alone.
  info.AddMoney(5);
  ASSERT_TRUE(info.Save());
  EXPECT_EQ(ReadFile(SavePath() + ".corrupt"), damaged);
  EXPECT_FALSE(Files::Exists(SavePath() + ".corrupt.1"));
}

TEST_F(InfoMgrTest, AFileFarLargerThanAnySaveIsNotReadAndCountsAsDamaged) {
  // The padding alone is kMaxSaveBytes long, so the text around it takes the file over the limit.
  // It is sound JSON with Money 5: reading 100 below shows that the size, not the parser, turned
  // it away.
  std::string huge =
      "{\"Money\": 5, \"pad\": \"" + std::string(InfoMgr::kMaxSaveBytes, 'x') + "\"}";
  WriteFile(SavePath(), huge);
  LogCapture log;
  InfoMgr& info = StartedInfo();
  EXPECT_TRUE(log.Contains("存档加载错误:", LogLevel::Error));
  EXPECT_EQ(info.GetMoney(), 100);
  ASSERT_TRUE(info.Save());
  // The kept file is whole, not cut at the limit.
  EXPECT_EQ(std::filesystem::file_size(SavePath() + ".corrupt"), huge.size());
}

TEST_F(InfoMgrTest, AnEarlierKeptFileIsNotOverwrittenByALaterOne) {
  // Stands for damage kept in an earlier session. The newer file must then take the next free
  // name, .corrupt.1.
  WriteFile(SavePath() + ".corrupt", "older damage");
  WriteFile(SavePath(), "newer damage");
  InfoMgr& info = StartedInfo();
  ASSERT_TRUE(info.Save());
  EXPECT_EQ(ReadFile(SavePath() + ".corrupt"), "older damage");
  EXPECT_EQ(ReadFile(SavePath() + ".corrupt.1"), "newer damage");
}

TEST_F(InfoMgrTest, AFailedWriteIsLoggedAndReachesTheCaller) {
  InfoMgr& info = StartedInfo();
  // The save path is taken by a folder: the temporary file cannot be renamed over it.
  std::filesystem::create_directories(SavePath());
  LogCapture log;
  std::string error;
  // This overload hands the reason to the caller and logs it as well.
  EXPECT_FALSE(info.Save(error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(log.Contains("保存游戏数据失败:", LogLevel::Info));
  // The write goes through a temporary file, which a failed save has to remove again.
  for (auto& entry : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();
  float seen = -1;
  info.MoneyChangeEvent.Add([&](InfoMgr*, float money) { seen = money; });
  // The false tells of the failed save, not of a refused payment: the 30 are taken and the event
  // carries 100 - 30 = 70. Starting seen at -1 makes an event that is never raised show.
  EXPECT_FALSE(info.CostMoney(30));
  EXPECT_EQ(seen, 70);
}

TEST_F(InfoMgrTest, ASecondManagerRemovesItselfAndLeavesTheRecordAlone) {
  InfoMgr& info = StartedInfo();
  info.AddMoney(1);
  LogCapture log;
  InfoMgr& second = GameObject::Create("InfoMgr2").AddComponent<InfoMgr>();
  second.Init();
  // The object is only marked for destruction here, so its members can still be read in the next
  // lines.
  EXPECT_TRUE(second.gameObject().IsDestroying());
  EXPECT_FALSE(second.SaveInfo);
  // A second load would have logged its lines, and would have brought the money back from 101 to
  // 100.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(InfoMgr::instance.Get(), &info);
  EXPECT_EQ(info.GetMoney(), 101);
}

TEST_F(InfoMgrTest, MoneyChangesRaiseTheEventUntilItsSubscribersAreDropped) {
  InfoMgr& info = StartedInfo();
  std::vector<float> totals;
  InfoMgr* sender = nullptr;
  info.MoneyChangeEvent.Add([&](InfoMgr* s, float money) {
    sender = s;
    totals.push_back(money);
  });
  int refreshed = 0;
  info.FreshDailyMissionEvent.Add([&] { ++refreshed; });
  info.AddMoney(5);
  info.CostMoney(15);
  // The event carries the new total, not the change: 100 + 5, then 105 - 15.
  EXPECT_EQ(totals, (std::vector<float>{105, 90}));
  EXPECT_EQ(sender, &info);
  info.FreshDailyMission();
  EXPECT_EQ(refreshed, 1);
  // Drops the subscribers of both events, so the two counts below stay at what they were.
  info.ClearAllEvent();
  info.AddMoney(1);
  info.FreshDailyMission();
  EXPECT_EQ(totals.size(), 2u);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(InfoMgrTest, BestScoreReadsZeroAndIgnoresWritesWithoutARecord) {
  // Init is never called on this one, so it has no record to read from or write to.
  InfoMgr& bare = GameObject::Create("Bare").AddComponent<InfoMgr>();
  EXPECT_EQ(bare.BestScore(), 0);
  bare.BestScore(12);
  EXPECT_EQ(bare.BestScore(), 0);
  InfoMgr& info = StartedInfo();
  // This overload changes the record in memory only; SetBestScore also saves, and returns whether
  // it could.
  info.BestScore(321.5f);
  EXPECT_FALSE(Files::Exists(SavePath()));
  EXPECT_TRUE(info.SetBestScore(400));
  EXPECT_NE(ReadFile(SavePath()).find("\"bestScore\": 400,"), std::string::npos);
}

// Daily missions as far as Init sets them going.

TEST_F(InfoMgrTest, AStartAfterFourWithASaveRegeneratesTheListAndSaves) {
  ASSERT_TRUE(StartedInfo().Save());
  // A day later at the same hour, so a 04:00 lies between the save and this start.
  Clock::SetFixed({2024, 3, 2, 10, 0, 0});
  LogCapture log;
  InfoMgr& again = Restart();
  EXPECT_TRUE(log.Contains("读取到存档"));
  EXPECT_EQ(again.InactivesMissions.size(), 5u);
  EXPECT_TRUE(again.GetCurrentMissionInfo());
  EXPECT_TRUE(log.Contains("游戏数据已保存"));
  EXPECT_FALSE(log.Contains("无本地存档"));
  // The login time is not part of the saved text, so this value comes from the clock at the start.
  EXPECT_EQ(again.SaveInfo->lastLoginTime, (DateTime{2024, 3, 2, 10, 0, 0}));
}

TEST_F(InfoMgrTest, ANightStartKeepsTheEveningsListUntilFour) {
  // Copies the kinds out by value, because the missions themselves do not outlive the restart.
  auto kinds = [](const InfoMgr& info) {
    std::vector<MissionType> k;
    for (auto& m : info.InactivesMissions) k.push_back(m->missionType);
    return k;
  };
  InfoMgr& first = StartedInfo();
  ASSERT_TRUE(first.Save());
  const std::vector<MissionType> evening = kinds(first);
  ASSERT_EQ(evening.size(), 5u);
  // Past midnight but before 04:00, which still counts as the evening before: the same kinds must
  // come back in the same order.
  Clock::SetFixed({2024, 3, 2, 2, 30, 0});
  InfoMgr& info = Restart();
  EXPECT_EQ(kinds(info), evening);
  ASSERT_TRUE(info.GetCurrentMissionInfo());
  EXPECT_EQ(info.GetCurrentMissionInfo()->missionType, evening[0]);
  Clock::SetFixed({2024, 3, 2, 3, 59, 0});
  // Enough steps for the manager's repeated check to run, one minute before the hour.
  Step(5000);
  EXPECT_EQ(kinds(info), evening);
  Clock::SetFixed({2024, 3, 2, 4, 1, 0});
  // Captured from after the clock has moved, so the count holds only refreshes made past four.
  LogCapture log;
  Step(5000);
  EXPECT_EQ(info.InactivesMissions.size(), 5u);
  EXPECT_EQ(log.Count("刷新每日任务"), 1);
  // The next check compares 04:0x with 04:0x and leaves the list alone.
  Step(5000);
  EXPECT_EQ(log.Count("刷新每日任务"), 1);
}

TEST_F(InfoMgrTest, ReportedProgressIsCountedPerKindWhateverTheActiveMission) {
  InfoMgr& info = StartedInfo();
  LogCapture log;
  // Three reports of 1 and a later one of 2 make 5. The counts belong to the manager, by kind, so
  // neither the new list nor the kinds in it affect them.
  for (int i = 0; i < 3; ++i) info.AddMissionProcess(MissionType::吃小鱼干, 1);
  info.FreshDailyMission();  // a new list keeps the counts
  info.AddMissionProcess(MissionType::吃小鱼干, 2);
  info.AddMissionProcess(MissionType::累积前进, 123.6f);
  EXPECT_EQ(info.GetMissionAddtionByType(MissionType::吃小鱼干), 5);
  EXPECT_FLOAT_EQ(info.GetMissionAddtionByType(MissionType::累积前进), 123.6f);
  EXPECT_EQ(info.GetMissionAddtionByType(MissionType::踩上龟背), 0);
  EXPECT_TRUE(log.Contains("吃小鱼干1", LogLevel::Info));
  // The log rounds 123.6 to 124, while the count keeps the fraction.
  EXPECT_TRUE(log.Contains("累积前进124", LogLevel::Info));
}

TEST_F(InfoMgrTest, GeneratedMissionsCoverEveryKindWithTheirTargets) {
  InfoMgr& info = StartedInfo();
  std::set<int> kinds;
  // A hundred lists of five give 500 missions for 20 kinds, so a kind that is never drawn shows.
  for (int i = 0; i < 100; ++i) {
    info.FreshDailyMission();
    for (auto& m : info.InactivesMissions) {
      kinds.insert(static_cast<int>(m->missionType));
      EXPECT_EQ(m->target, GetMissionTypeInfo(m->missionType).target);
      EXPECT_EQ(m->process, 0);
      EXPECT_EQ(m->Reward, 10);
    }
  }
  // Twenty different values with 1 as the smallest and 20 as the largest can only be every number
  // from 1 to 20.
  EXPECT_EQ(kinds.size(), 20u);
  EXPECT_EQ(*kinds.begin(), 1);
  EXPECT_EQ(*kinds.rbegin(), 20);
}

TEST_F(InfoMgrTest, MissionDescriptionsFillTheTargetExceptForANewGame) {
  LoadedRes();
  StartedInfo();
  EXPECT_EQ(MissionInfo(MissionType::吃小鱼干).GetDescription(), "吃50条小鱼干");
  EXPECT_EQ(MissionInfo(MissionType::开始一把新游戏).GetDescription(), "开始一把新游戏");
  // The language is looked up when a description is asked for, so the change shows in the next
  // call.
  InfoMgr::instance->SaveInfo->language = Language::English;
  EXPECT_EQ(MissionInfo(MissionType::吃小鱼干).GetDescription(), "Eat 50 dried fish");
  // Every kind asks for something: none is complete as it is made.
  for (int k = kFirstMissionType; k <= kLastMissionType; ++k)
    EXPECT_FALSE(MissionInfo(static_cast<MissionType>(k)).IsComplete()) << k;
  EXPECT_FALSE(MissionInfo(MissionType::吃小鱼干).IsComplete());
}

TEST_F(InfoMgrTest, AClaimPaysFortyToSixtyMovesOnAndSaves) {
  InfoMgr& info = StartedInfo();
  info.FreshDailyMission();
  // The list owns its missions through pointers, so these addresses stay valid while entries in
  // front are removed. A claimed mission is gone, and its address is not followed again.
  std::vector<MissionInfo*> list;
  for (auto& m : info.InactivesMissions) list.push_back(m.get());
  // A count reached before the claim stays: the next mission of that kind starts with it.
  const MissionType counted = list[1]->missionType;
  info.AddMissionProcess(counted, 3);
  for (size_t n = 0; n < list.size(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(info.GetCurrentMissionInfo(), list[n]);
    float before = info.GetMoney();
    info.ClaimReward();
    float paid = info.GetMoney() - before;
    // The sum varies within this range and is not the Reward of 10 that a generated mission
    // carries.
    EXPECT_GE(paid, 40);
    EXPECT_LE(paid, 60);
    EXPECT_FLOAT_EQ(json::parse(ReadFile(SavePath()))["Money"].get<float>(), info.GetMoney());
    // Each claim removes the front mission: after the first (n = 0) 5 - 0 - 1 = 4 are left, after
    // the last none.
    EXPECT_EQ(info.InactivesMissions.size(), list.size() - n - 1);
  }
  EXPECT_FALSE(info.GetCurrentMissionInfo());  // the last claim leaves no mission
  EXPECT_GE(info.GetMissionAddtionByType(counted), 3);
  float money = info.GetMoney();
  info.ClaimReward();  // nothing left to pay
  EXPECT_EQ(info.GetMoney(), money);
}

TEST_F(InfoMgrTest, AMissionIsReachedByItsKindsCountSinceTheStart) {
  InfoMgr& info = StartedInfo();
  // Made apart from the manager's list: reaching it depends only on its kind and target. With a
  // target of 50, a count of 49 falls short and one more is enough.
  MissionInfo fish(MissionType::吃小鱼干);
  info.AddMissionProcess(MissionType::吃小鱼干, 49);
  EXPECT_FLOAT_EQ(info.GetMissionProgress(fish), 49);
  EXPECT_FALSE(info.IsMissionReached(fish));
  info.AddMissionProcess(MissionType::吃小鱼干, 1);
  EXPECT_TRUE(info.IsMissionReached(fish));
  EXPECT_FALSE(fish.IsComplete());  // its own progress never moves
}

}  // namespace
}  // namespace lc::test

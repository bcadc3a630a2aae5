// The kept best runs, the daily challenge and the ghost, as a player meets them: the five best
// runs survive the session and are listed on the title, each plays again to its own death; the
// daily course is the same for every save on a day and another the next; the ghost is drawn
// where the best run on that course was at the same moment, and the setting turns it off.
#include <filesystem>

#include "flow/BestRuns.h"
#include "flow/Daily.h"
#include "flow/Ghost.h"
#include "flow/RunReplay.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Text.h"
#include "run/Course.h"
#include "scenario/ScenarioFixture.h"
#include "sim/Autopilot.h"
#include "ui/BestRunsPanel.h"
#include "ui/TextFormat.h"

namespace lc::test {
namespace {

constexpr DateTime kDay{2027, 1, 4, 10, 0, 0};
constexpr DateTime kNextDay{2027, 1, 5, 10, 0, 0};
// Seed 4's run outlived the test's four minutes once dogs could follow the cat onto roads.
constexpr int kShortRunSeeds[] = {1, 2, 3, 7, 5, 6};

class BestRunsScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    Clock::SetFixed(kDay);
    ScenarioTest::SetUp();
  }
  void TearDown() override {
    ScenarioTest::TearDown();
    Clock::Set(nullptr);
  }

  // A new session on the same data folder, as the player starting the game again.
  void Reboot() {
    Engine::Get().Shutdown();
    trace.clear();
    EngineConfig config;
    config.dataPath = dataDir;
    config.seed = 11;
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(MakeBackend(), config, err)) << err;
  }

  bool DeathScreenUp() const {
    UIControl* u = UIControl::instance.Get();
    return u && u->ResultList->activeSelf();
  }
  bool InPlay() const {
    return SceneManager::Get().ActiveSceneName() == "Play" && !SceneManager::Get().HasPending() &&
           PlayScenesControl::Instance.IsValid();
  }

  // Where the cat is drawn: its body's model.
  glm::vec3 CatBody() const {
    return Cat()->gameObject().GetComponentInChildren<MeshRenderer>()->transform().position();
  }

  struct Run {
    std::string death;
    int64_t deathFrame = -1;      ///< frames from the run's load frame to its death
    std::vector<glm::vec3> body;  ///< per frame from the load frame, while kept
    size_t seen = 0;              ///< body[seen] is the first frame seen
    float score = 0;
  };
  // Plays the run just started to its death screen, the autopilot at the controls (or the
  // input already given when `pilot` is false), noting each frame where the cat was.
  Run PlayToDeath(bool pilot = true, float seconds = 240) {
    std::shared_ptr<Autopilot> autopilot;
    if (pilot) {
      autopilot = std::make_shared<Autopilot>();
      Play([autopilot] { autopilot->Drive(); });
    }
    Run r;
    const int64_t load = Time::Get().frameCount - RunReplay::Get().KeptFrame();
    for (int i = 0; i < int(seconds * 60) && !DeathScreenUp(); ++i) {
      Frames(1);
      const int64_t k = Time::Get().frameCount - load;
      if (RunReplay::Get().KeptFrame() == k) {
        if (r.body.empty()) r.seen = size_t(k);
        r.body.resize(size_t(k), CatBody());
        r.body.push_back(CatBody());
      }
      if (trace.back().contains("death") && r.death.empty()) {
        r.death = trace.back()["death"].get<std::string>();
        r.deathFrame = k;
      }
    }
    Play(nullptr);
    Hold(0, 0);
    EXPECT_TRUE(DeathScreenUp()) << "the cat never died";
    r.score = RoundControl::Instance->playScore;
    Seconds(6);  // the speech ends, the run is saved
    return r;
  }
  // From the death screen, Enter plays again; runs until the new run has begun.
  void PlayAgain() {
    // By id: the new scene's control may well take the old one's memory.
    const ObjectId old = PlayScenesControl::Instance.Id();
    Drive(R"([{"at": 0, "press": "Confirm"}, {"at": 0.05, "release": "Confirm"}])");
    ASSERT_TRUE(SecondsUntil(3,
                             [&] {
                               return InPlay() && PlayScenesControl::Instance.Id() != old &&
                                      RunReplay::Get().KeptFrame() >= 0;
                             }))
        << "no new run: scene " << SceneManager::Get().ActiveSceneName() << " same controller "
        << (PlayScenesControl::Instance.Id() == old) << " kept frame "
        << RunReplay::Get().KeptFrame() << " death screen " << DeathScreenUp();
  }
  // On the title, a click on the button calling `method`, then on until a run plays.
  void StartFromTitle(const std::string& method) {
    Click(ButtonCalling(method));
    ASSERT_TRUE(SecondsUntil(3, [&] { return InPlay(); })) << "no run from " << method;
  }
  std::vector<std::string> LaidLanes() const {
    std::vector<std::string> lanes;
    for (const auto& line : trace)
      if (line.contains("laid"))
        for (const auto& l : line["laid"])
          lanes.push_back(l["name"].get<std::string>() + "@" + std::to_string(l["z"].get<float>()));
    return lanes;
  }
  static std::vector<float> KeptScores() {
    std::vector<float> scores;
    for (const auto& r : BestRuns::Get().runs()) scores.push_back(r->score);
    return scores;
  }
  std::string RowText(size_t i) {
    GameObject* row = Find("Canvas/BestRunsPanel/Window/Rows/Row" + std::to_string(i) + "/Text");
    return row && row->activeInHierarchy() ? row->GetComponent<Text>()->text : "";
  }
};

TEST_F(BestRunsScenario, TheFiveBestRunsAreKeptListedOnTheTitleAndOutliveTheSession) {
  // After each run the kept ones are the best five so far, best first: a new best run is kept,
  // and with the sixth run one of the six goes. Each run starts from a seed of its own, whose
  // autopilot run ends within a minute.
  std::vector<float> scores, best;
  for (int i = 0; i < 6; ++i) {
    Random::InitState(uint64_t(kShortRunSeeds[i]));
    if (i == 0)
      StartRun();
    else
      PlayAgain();
    ASSERT_FALSE(HasFatalFailure());
    scores.push_back(PlayToDeath().score);
    best = scores;
    std::sort(best.begin(), best.end(), std::greater<>());
    if (best.size() > BestRuns::kKept) best.resize(BestRuns::kKept);
    EXPECT_EQ(KeptScores(), best) << "after run " << i + 1;
  }
  std::vector<float> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_LT(sorted[0], sorted[1]) << "six runs of distinct distances are needed";
  EXPECT_TRUE(Files::Exists(Files::Join(dataDir, BestRuns::kFileName)));

  // The next session reads them back and the title lists them with day and cause of death.
  Reboot();
  StartTitle();
  EXPECT_EQ(KeptScores(), best);
  Click(ButtonCalling("Open"));
  ASSERT_TRUE(BestRunsPanel::IsOpen());
  const std::string death =
      ResControl::instance->GetStringByLabel(BestRuns::Get().runs()[0]->death);
  EXPECT_EQ(RowText(0), "1. " + FormatNumber(best[0], 1) + "米  2027-01-04\n" + death);
  EXPECT_NE(RowText(4), "");
  EXPECT_FALSE(Find("Canvas/BestRunsPanel/Window/EmptyText")->activeInHierarchy());
  // Escape closes the list; keys work it as any screen: Enter on the focused first row watches
  // the best run, never starts a new game.
  Drive(R"([{"at": 0, "press": "Menu"}, {"at": 0.05, "release": "Menu"}])");
  Frames(2);
  EXPECT_FALSE(BestRunsPanel::IsOpen());
  Click(ButtonCalling("Open"));
  Frames(2);
  Drive(R"([{"at": 0, "press": "Confirm"}, {"at": 0.05, "release": "Confirm"}])");
  EXPECT_TRUE(SecondsUntil(3, [&] { return InPlay(); }));
  EXPECT_TRUE(RunReplay::Replaying()) << "Enter on the list started a game of its own";
}

TEST_F(BestRunsScenario, ADamagedFileOfBestRunsCostsOnlyItself) {
  std::string error;
  const std::string path = Files::Join(dataDir, BestRuns::kFileName);
  WriteVeteranSave({{"Money", 321}});
  ASSERT_TRUE(Files::WriteAllText(
      path, R"({"lanecat": "best-runs", "version": 1, "runs": [{"score": )", error));
  StartTitle(json(nullptr));
  EXPECT_TRUE(BestRuns::Get().runs().empty());
  EXPECT_TRUE(Files::Exists(path + ".corrupt")) << "the damaged file is not kept for a look";
  EXPECT_EQ(Info().GetMoney(), 321) << "the save paid for the damaged best runs";
  Click(ButtonCalling("Open"));
  EXPECT_TRUE(Find("Canvas/BestRunsPanel/Window/EmptyText")->activeInHierarchy());
  EXPECT_EQ(RowText(0), "");
}

TEST_F(BestRunsScenario, AKeptRunPlaysAgainInALaterSessionToTheSameDeathInTheSameFrame) {
  // A run that crosses roads and rivers before it ends.
  Random::InitState(4);
  StartRun();
  const Run original = PlayToDeath();
  ASSERT_FALSE(original.death.empty());

  Reboot();
  StartTitle();
  Click(ButtonCalling("Open"));
  Click("Canvas/BestRunsPanel/Window/Rows/Row0/WatchBtn");
  ASSERT_TRUE(SecondsUntil(3, [&] { return InPlay() && RunReplay::Replaying(); }))
      << "the kept run did not play";
  // The replay keeps nothing itself: its frames count from its load frame on the trace.
  const int64_t load = Time::Get().frameCount;
  std::string death;
  int64_t deathFrame = -1;
  size_t checked = 0;
  for (int i = 0; i < 240 * 60 && death.empty(); ++i) {
    Frames(1);
    const int64_t k = Time::Get().frameCount - load;
    if (size_t(k) < original.body.size() && size_t(k) >= original.seen) {
      ASSERT_NEAR(glm::distance(CatBody(), original.body[size_t(k)]), 0, 1e-4)
          << "the replay went another way in frame " << k;
      ++checked;
    }
    if (trace.back().contains("death")) {
      death = trace.back()["death"].get<std::string>();
      deathFrame = k;
    }
  }
  EXPECT_EQ(death, original.death);
  EXPECT_EQ(deathFrame, original.deathFrame);
  EXPECT_EQ(checked, size_t(original.deathFrame) + 1 - original.seen)
      << "the cat's path was not compared all along";
}

TEST_F(BestRunsScenario, TheDailyCourseIsTheSameForEverySaveOnADayAndAnotherTheNextDay) {
  // Two players: a veteran with another cat and money, and one who never played.
  struct Player {
    json save;
    const char* input;
  };
  const Player players[] = {
      {{{"playTimes", 7},
        {"Money", 900},
        {"currentSkinId", "Cat002"},
        {"unlockSkinId", {"Cat000", "Cat002"}}},
       R"([{"at": 0, "stick": [0, 1]}, {"at": 3, "stick": [0.7, 0.7]}, {"at": 4, "stick": [0, 1]}])"},
      {{{"playTimes", 0}},
       R"([{"at": 0, "stick": [0, 1]}, {"at": 2, "stick": [-0.5, 0.8]}, {"at": 5, "stick": [0, 1]}])"},
  };
  std::vector<std::vector<std::string>> courses;
  for (const DateTime& day : {kDay, kDay, kNextDay}) {
    const Player& p = players[courses.size() % 2];
    if (!courses.empty()) Reboot();
    Clock::SetFixed(day);
    WriteSave(p.save);
    StartTitle(json(nullptr));
    StartFromTitle("StartDaily");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Course::Daily(), Daily::DateKey(day));
    EXPECT_FALSE(UIControl::instance->TutorialPanel->activeInHierarchy())
        << "the tutorial opened in the daily challenge";
    Drive(p.input);
    Seconds(6);
    courses.push_back(LaidLanes());
  }
  const size_t n = std::min({courses[0].size(), courses[1].size(), courses[2].size()});
  ASSERT_GT(n, 20u) << "too few lanes laid to compare";
  EXPECT_EQ(std::vector(courses[0].begin(), courses[0].begin() + n),
            std::vector(courses[1].begin(), courses[1].begin() + n))
      << "two saves on one day played different courses";
  EXPECT_NE(std::vector(courses[0].begin(), courses[0].begin() + n),
            std::vector(courses[2].begin(), courses[2].begin() + n))
      << "the next day played the same course";
}

TEST_F(BestRunsScenario, TheGhostIsDrawnWhereTheDaysBestRunWasAtTheSameMoment) {
  StartTitle();
  StartFromTitle("StartDaily");
  ASSERT_FALSE(HasFatalFailure());
  Frames(2);
  EXPECT_EQ(Ghost::Get().Shown(), nullptr) << "a ghost on a course never played";
  const Run best = PlayToDeath();
  ASSERT_GT(best.body.size(), 300u);
  ASSERT_TRUE(BestRuns::Get().DailyBest("2027-01-04"));

  // Play again: the same day's course, another way of playing it, and the best run beside.
  PlayAgain();
  ASSERT_FALSE(HasFatalFailure());
  Hold(0, 0);  // the cat waits on the opening grass while the ghost goes on
  int shown = 0;
  float apart = 0;
  // Up to eight seconds, within the kept run's length (the ghost ends with it).
  const int watch = std::min(8 * 60, int(best.body.size()) - 2);
  for (int i = 0; i < watch; ++i) {
    Frames(1);
    const int64_t k = RunReplay::Get().KeptFrame();
    GameObject* ghost = Ghost::Get().Shown();
    ASSERT_TRUE(k >= 0 && size_t(k) < best.body.size());
    ASSERT_TRUE(ghost) << "no ghost in frame " << k;
    if (size_t(k) < best.seen) continue;
    const glm::vec3 g = ghost->transform().position(), b = best.body[size_t(k)];
    ASSERT_NEAR(glm::distance(g, b), 0, 1e-4)
        << "frame " << k << ": ghost at " << g.x << ", " << g.y << ", " << g.z << ", the run at "
        << b.x << ", " << b.y << ", " << b.z;
    const MeshRenderer* look = ghost->GetComponent<MeshRenderer>();
    EXPECT_LT(look->tint.a, 1.0f) << "the ghost is not see-through";
    apart = std::max(apart, glm::distance(ghost->transform().position(), CatBody()));
    ++shown;
  }
  EXPECT_GT(apart, 1.0f) << "the ghost only ever stood on the cat";

  // The next session reads the ghost back from the file, to the millimetre.
  Reboot();
  StartTitle();
  StartFromTitle("StartDaily");
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const int64_t k = RunReplay::Get().KeptFrame();
    GameObject* ghost = Ghost::Get().Shown();
    ASSERT_TRUE(ghost);
    if (size_t(k) < best.seen) continue;
    ASSERT_NEAR(glm::distance(ghost->transform().position(), best.body[size_t(k)]), 0, 2e-3);
  }

  // The setting turns it off; a run on a fresh course has none either.
  Reboot();
  StartTitle();
  Click(ButtonCalling("OpenSettingPanel"));
  Click(ButtonCalling("GhostBtnFunction"));
  EXPECT_FALSE(Find("Canvas/SettingPanel/Window/Ghost/GhostBtn/GhostBtnPoint")->activeSelf());
  Click(ButtonCalling("CloseSettingPanel"));
  // It holds in the next session too.
  Reboot();
  StartTitle();
  EXPECT_FALSE(BestRuns::Get().ghostOn());
  StartFromTitle("StartDaily");
  Frames(30);
  EXPECT_EQ(Ghost::Get().Shown(), nullptr) << "the ghost shows with its setting off";
}

}  // namespace
}  // namespace lc::test

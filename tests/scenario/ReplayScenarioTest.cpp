// Watching the run again from the death screen: the replay plays the same run bit for bit
// (the cat's path, what was laid and picked, the death and its frame), counts nothing, gives
// the game back by itself once its death screen has settled, ends at the player's first press
// and pauses when the focus goes. It does so whatever came before the run: a first run, a run
// after a restart, a run after the title's demo. It leaves out the run's pause and hurries
// through the standing still before the first step; held, the run key or the screen's
// fast-forward button shows it faster, and the run still goes the same way to the same death.
#include <bit>
#include <optional>
#include <set>

#include "flow/RunReplay.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/Files.h"
#include "platform/core/Hash.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "sim/Autopilot.h"
#include "sim/DemoMode.h"
#include "ui/TextFormat.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

// Forward through the lanes with sidesteps both ways, runs, a hiss and a pause, then on until
// something kills the cat.
constexpr const char* kPlay = R"([
  {"at": 0, "stick": [0, 1]},
  {"at": 1.5, "press": "Run"}, {"at": 3, "release": "Run"},
  {"at": 3.5, "stick": [0.8, 0.6]}, {"at": 4.2, "stick": [0, 1]},
  {"at": 5, "press": "Hiss"}, {"at": 5.1, "release": "Hiss"},
  {"at": 6, "stick": [0, 0]}, {"at": 6.8, "stick": [-0.7, 0.7]},
  {"at": 7.5, "stick": [0, 1]}, {"at": 9, "press": "Run"}, {"at": 11, "release": "Run"}
])";
class ReplayScenario : public ScenarioTest {
 protected:
  // One frame of a run as the simulator's trace shows it, without the engine's frame number.
  static ordered_json RunLine(const ordered_json& line) {
    ordered_json copy = line;
    copy.erase("frame");
    return copy;
  }
  struct Played {
    std::vector<ordered_json> lines;  ///< from the frame after the load to the death screen
    std::string death;
    size_t deathLine = 0;  ///< index of the line of the death
  };
  bool DeathScreenUp() const {
    UIControl* ui = UIControl::instance.Get();
    return ui && ui->ResultList->activeSelf();
  }
  // Every active volume's exact pose: the cars, trains and logs as well as the cat.
  static uint64_t Poses() {
    std::vector<Collider*> volumes;
    World::Get().FindObjectsOfType<Collider>(volumes);
    Fnv1a hash;
    for (Collider* c : volumes) {
      const glm::vec3 at = c->transform().position();
      const glm::quat q = c->transform().rotation();
      for (float v : {at.x, at.y, at.z, q.w, q.x, q.y, q.z}) hash.Value(std::bit_cast<uint32_t>(v));
    }
    return hash.value;
  }
  // Frames as Frames(n), with each frame's poses, noting those in which game time stood still
  // (a pause).
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Step1();
  }
  void Step1() {
    Frames(1, lengths_.empty() ? 1 / 60.f : lengths_[trace.size() % lengths_.size()]);
    trace.back()["poses"] = Poses();
    if (Time::Get().deltaTime == 0) still_.insert(trace.size() - 1);
  }
  // Runs the current run until its death screen is up: what the trace showed from `from` on.
  // `stillToo`: also the frames in which game time stood still.
  Played UntilDeathScreen(size_t from, bool stillToo = true, float seconds = 120) {
    for (int i = 0; i < int(seconds * 60) && !DeathScreenUp(); ++i) Step1();
    EXPECT_TRUE(DeathScreenUp()) << "the cat never died";
    Played p;
    for (size_t i = from; i < trace.size(); ++i) {
      if (!stillToo && still_.count(i)) continue;
      if (trace[i].contains("death") && p.death.empty()) {
        p.death = trace[i]["death"].get<std::string>();
        p.deathLine = p.lines.size();
      }
      p.lines.push_back(RunLine(trace[i]));
    }
    // The first line also holds the lanes laid while the scene loaded, when no line was
    // written for the load frame: only the cat's start is compared there.
    if (!p.lines.empty()) p.lines.front().erase("laid");
    return p;
  }
  std::set<size_t> still_;
  std::vector<float> lengths_;  ///< frame lengths Step1 goes through; empty: 1/60 s

  // What a play scene starts from, taken or set as it loads (see the history test).
  struct Start {
    uint64_t random = 0;
    float deltaTime = 0, fixedTimeOwed = 0;
    InfoMgr::RecordCopy record;
  };
  static std::function<void(Start&)>& OnPlayLoading() {
    static std::function<void(Start&)> hook;
    static bool listening = [] {
      SceneManager::Get().AddLoadingListener([](const std::string& key) {
        if (key != "Play" || !hook) return;
        Start now{Random::Save(), Time::Get().deltaTime, Time::Get().fixedTimeOwed,
                  InfoMgr::instance->CopyRecord()};
        hook(now);
        Random::Restore(now.random);
        Time::Get().deltaTime = now.deltaTime;
        Time::Get().fixedTimeOwed = now.fixedTimeOwed;
        InfoMgr::instance->PutRecord(now.record);
      });
      return true;
    }();
    (void)listening;
    return hook;
  }
  void TearDown() override {
    OnPlayLoading() = nullptr;
    ScenarioTest::TearDown();
  }
  void Press(const char* button) {
    Drive(std::string(R"([{"at": 0, "press": ")") + button + R"("}, {"at": 0.05, "release": ")" +
          button + R"("}])");
  }
  // Plays `script` from the run just started until the death screen is up.
  Played PlayToDeath(const char* script) {
    Drive(script);
    Played p = UntilDeathScreen(trace.size());
    Hold(0, 0);  // the rest of the script would walk the death screen's focus
    return p;
  }
  // The autopilot plays the run just started, through the player's controls, to its death
  // screen: a long run across roads, rails and rivers with every control at work.
  Played AutopilotToDeath() {
    auto pilot = std::make_shared<Autopilot>();
    Play([pilot] { pilot->Drive(); });
    Played p = UntilDeathScreen(trace.size(), true, 240);
    Play(nullptr);
    Hold(0, 0);
    return p;
  }
  // Whether the play scene has loaded again since `before` was its controller: that one is
  // gone and a new one is up (perhaps where the old one lived in memory).
  static bool Reloaded(const Ref<PlayScenesControl>& before) {
    return !before.Get() && PlayScenesControl::Instance.Get();
  }
  // Presses watch replay on the death screen (its button) and runs until the replay's play
  // scene has loaded; the trace index where the replay's lines begin.
  size_t WatchReplay() {
    EXPECT_TRUE(ui_()->WatchReplayBtn->activeInHierarchy()) << "no replay offered";
    const Ref<PlayScenesControl> old = PlayScenesControl::Instance;
    Tap(ui_()->WatchReplayBtn->Path());
    EXPECT_TRUE(SecondsUntil(2, [&] { return Reloaded(old); })) << "the replay never loaded";
    return trace.size();  // the load frame's line is the last one; the replay's next
  }
  void ExpectSameRun(const Played& a, const Played& b) {
    ASSERT_FALSE(a.death.empty());
    EXPECT_EQ(b.death, a.death);
    EXPECT_EQ(b.deathLine, a.deathLine) << "died in another frame of the run";
    for (size_t i = 0; i < std::min(a.lines.size(), b.lines.size()); ++i)
      ASSERT_EQ(b.lines[i], a.lines[i]) << "the replay went another way in frame " << i;
    EXPECT_EQ(b.lines.size(), a.lines.size());
  }
  std::string SaveText() const {
    std::string text, error;
    EXPECT_TRUE(Files::ReadAllText(SavePath(), text, error)) << error;
    return text;
  }
  static UIControl* ui_() { return UIControl::instance.Get(); }
  // Lets the death screen's speech finish, so that the save of the run is written.
  void Settle() { Seconds(6); }
};

TEST_F(ReplayScenario, TheReplayPlaysTheRunAgainBitForBitCountsNothingAndHandsBack) {
  // A seed whose autopilot run crosses roads, rails and rivers for 46 s before a dog gets it.
  Random::InitState(4);
  StartRun({{"Money", 100}});
  const Played original = AutopilotToDeath();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const std::string save = SaveText();
  const float money = Info().GetMoney();
  const int plays = Info().SaveInfo->playTimes;
  ASSERT_FALSE(ui_()->ReplayLabel->activeInHierarchy());

  const size_t from = WatchReplay();
  EXPECT_TRUE(RunReplay::Replaying());
  Step1();
  EXPECT_TRUE(ui_()->ReplayLabel->activeInHierarchy()) << "a replay is not marked as one";
  EXPECT_FALSE(ui_()->ResultList->activeSelf());
  const Played replay = UntilDeathScreen(from);
  ExpectSameRun(original, replay);
  EXPECT_FALSE(ui_()->WatchReplayBtn->activeInHierarchy()) << "offered while still playing";

  // Once its death screen has settled the replay gives the game back by itself.
  ASSERT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));
  EXPECT_FALSE(ui_()->ReplayLabel->activeInHierarchy());
  EXPECT_TRUE(ui_()->ResultList->activeSelf());
  EXPECT_TRUE(ui_()->WatchReplayBtn->activeInHierarchy());
  Seconds(1);
  EXPECT_EQ(SaveText(), save) << "the replay wrote the save";
  EXPECT_EQ(Info().GetMoney(), money);
  EXPECT_EQ(Info().SaveInfo->playTimes, plays);

  // The death screen is the player's again: watch once more with the key, the same run again.
  Press("Replay");
  Ref<PlayScenesControl> old = PlayScenesControl::Instance;
  ASSERT_TRUE(SecondsUntil(2, [&] { return Reloaded(old); }));
  ExpectSameRun(original, UntilDeathScreen(trace.size()));
  ASSERT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));
  // And Enter plays a new run of the player's own, which counts.
  Press("Confirm");
  old = PlayScenesControl::Instance;
  ASSERT_TRUE(SecondsUntil(2, [&] { return Reloaded(old); }));
  EXPECT_FALSE(RunReplay::Replaying());
  Hold(0, 0);
  Seconds(1);
  EXPECT_FALSE(ui_()->ReplayLabel->activeInHierarchy());
}

// The player's input never steers the replayed cat: the first press of any kind ends the replay.
struct PressCase {
  const char* name;
  const char* script;  // "" taps the screen
};

class ReplayPressScenario : public ReplayScenario,
                            public ::testing::WithParamInterface<PressCase> {};

TEST_P(ReplayPressScenario, APressEndsTheReplayAndBringsBackTheDeathScreenOverAStilledField) {
  StartRun();
  PlayToDeath(kPlay);
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const std::string save = SaveText();
  const std::string speech = ui_()->ScoreText->text;
  WatchReplay();
  Seconds(2);
  ASSERT_TRUE(RunReplay::Replaying());
  const glm::vec3 at = CatPos();
  if (*GetParam().script)
    Drive(GetParam().script);
  else
    Tap("Canvas/HUD");
  Frames(2);
  EXPECT_FALSE(RunReplay::Replaying());
  EXPECT_TRUE(ui_()->ResultList->activeSelf());
  EXPECT_FALSE(ui_()->ReplayLabel->activeInHierarchy());
  EXPECT_EQ(ui_()->ScoreText->text, speech) << "the death screen shows another result";
  EXPECT_TRUE(ui_()->WatchReplayBtn->activeInHierarchy());
  Seconds(3);
  EXPECT_LT(glm::length(CatPos() - at), 1.0f) << "the field went on under the death screen";
  EXPECT_TRUE(Cat()->isAlive) << "the replayed cat died again";
  EXPECT_EQ(SaveText(), save);
  // The press only ended the replay; the death screen's ways on work as ever.
  Press("Confirm");
  Ref<PlayScenesControl> old = PlayScenesControl::Instance;
  ASSERT_TRUE(SecondsUntil(2, [&] { return Reloaded(old); }));
  EXPECT_FALSE(RunReplay::Replaying());
  Frames(1);
  EXPECT_EQ(Time::Get().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, ReplayPressScenario,
                         ::testing::Values(PressCase{"Tap", ""},
                                           PressCase{"Stick", R"([{"at": 0, "stick": [-1, 0]}])"},
                                           PressCase{"Hiss", R"([{"at": 0, "press": "Hiss"}])"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayScenario, ALostFocusPausesTheReplayWhichThenGoesOnAsPlayed) {
  StartRun();
  const Played original = PlayToDeath(kPlay);
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const size_t from = WatchReplay();
  Run(3);
  // The window loses the focus and gets it back: the pause menu opens and the replay waits,
  // whatever the player works meanwhile.
  Drive(R"([{"at": 0, "focus": false}, {"at": 0.5, "focus": true},
             {"at": 1, "stick": [-1, 0]}, {"at": 1.2, "press": "Run"}, {"at": 1.4, "press": "Hiss"},
             {"at": 1.5, "release": "Hiss"}, {"at": 1.6, "release": "Run"}, {"at": 1.7, "stick": [0, 0]}])");
  Run(2);
  ASSERT_TRUE(RunReplay::Replaying()) << "a lost focus ended the replay";
  EXPECT_TRUE(ui_()->MenuList->activeSelf()) << "a lost focus did not pause the replay";
  EXPECT_EQ(Time::Get().timeScale, 0);
  Click(ButtonCalling("CloseMenu"));
  still_.insert(trace.size() - 1);
  EXPECT_TRUE(RunReplay::Replaying());
  // Leave out the frames that stood still and the run is the first one.
  ExpectSameRun(original, UntilDeathScreen(from, false));
}

TEST_F(ReplayScenario, ARunAfterARestartReplaysAsPlayed) {
  StartRun();
  PlayToDeath(kPlay);
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  Press("Confirm");
  Ref<PlayScenesControl> old = PlayScenesControl::Instance;
  ASSERT_TRUE(SecondsUntil(2, [&] { return Reloaded(old) && !DeathScreenUp(); }));
  const Played second = AutopilotToDeath();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const std::string save = SaveText();
  const size_t from = WatchReplay();
  ExpectSameRun(second, UntilDeathScreen(from));
  ASSERT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));
  EXPECT_EQ(SaveText(), save);
}

TEST_F(ReplayScenario, ARunAfterTheTitlesDemoReplaysAsPlayed) {
  StartTitle();
  ASSERT_TRUE(SecondsUntil(DemoMode::kIdleSeconds + 3, [] {
    return DemoMode::Running() && RoundControl::Instance.Get() != nullptr;
  }));
  Seconds(4);
  // A key ends the demo, and the title starts the player's run with the next one.
  Press("Confirm");
  ASSERT_TRUE(SecondsUntil(3, [] {
    return TitleSceneControl::Instance.Get() && !DemoMode::Running() &&
           !SceneManager::Get().HasPending();
  }));
  Seconds(0.5f);
  Press("Confirm");
  ASSERT_TRUE(SecondsUntil(3, [] { return PlayScenesControl::Instance.Get() != nullptr; }));
  const Played run = AutopilotToDeath();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const size_t from = WatchReplay();
  ExpectSameRun(run, UntilDeathScreen(from, true, 240));  // as long as the autopilot may play
}

// What the game keeps across scenes (pools, the physics world, the title's and the demo's
// leftovers) must not reach a run: given the same random state, timing and record at its load
// and the same input, a run goes the same way whatever was played before it. The cat cannot
// die here, so that the cars knock it about for the whole minute.
TEST_F(ReplayScenario, ARunGoesTheSameWayWhateverWasPlayedBeforeIt) {
  auto minute = [&] {
    CatControl::invulnerable = true;
    Drive(kZigzagMinute);
    Played p;
    for (int f = 0; f < 60 * 60; ++f) {
      Step1();
      p.lines.push_back(RunLine(trace.back()));
    }
    CatControl::invulnerable = false;
    p.lines.front().erase("laid");  // as in UntilDeathScreen
    return p;
  };
  Start first;
  OnPlayLoading() = [&](Start& now) { first = now; };
  StartRun();
  const Played a = minute();
  EXPECT_GT(CatPos().z, 40.0f) << "the run went nowhere";

  // The title, a demo, the title again, a run to its death, the title once more.
  OnPlayLoading() = nullptr;
  Hold(0, 0);  // the rest of the minute's script would walk the title's focus
  ui_()->BackToMenu();
  ASSERT_TRUE(SecondsUntil(DemoMode::kIdleSeconds + 5, [] {
    return DemoMode::Running() && RoundControl::Instance.Get() != nullptr;
  }));
  Seconds(5);
  Press("Confirm");
  auto onTitle = [] {
    return TitleSceneControl::Instance.Get() && !DemoMode::Running() &&
           !SceneManager::Get().HasPending();
  };
  ASSERT_TRUE(SecondsUntil(3, onTitle));
  Seconds(0.5f);
  Press("Confirm");
  ASSERT_TRUE(SecondsUntil(3, [] { return PlayScenesControl::Instance.Get() != nullptr; }));
  AutopilotToDeath();
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  Press("Menu");
  ASSERT_TRUE(SecondsUntil(3, onTitle));
  Seconds(0.5f);

  // Then the first run's start again, and its input.
  OnPlayLoading() = [&](Start& now) { now = first; };
  Press("Confirm");
  ASSERT_TRUE(SecondsUntil(3, [] { return PlayScenesControl::Instance.Get() != nullptr; }));
  const Played b = minute();
  ASSERT_EQ(b.lines.size(), a.lines.size());
  for (size_t i = 0; i < a.lines.size(); ++i)
    ASSERT_EQ(b.lines[i], a.lines[i]) << "the run went another way in frame " << i;
}

// A run that stands still for three seconds, pauses for five on its way and walks on into
// the traffic until something kills the cat.
constexpr const char* kPausedPlay = R"([
  {"at": 3, "stick": [0, 1]},
  {"at": 4.5, "press": "Run"}, {"at": 6, "release": "Run"},
  {"at": 6.5, "press": "Menu"}, {"at": 6.55, "release": "Menu"},
  {"at": 11.5, "click": "Canvas/MenuList/Continue"},
  {"at": 12, "stick": [0.8, 0.6]}, {"at": 12.7, "stick": [0, 1]}
])";

class ReplaySpeedScenario : public ReplayScenario {
 protected:
  struct Watched {
    Played run;
    int drawn = 0;           ///< frames the player saw, from the load to the death screen
    int menuDrawn = 0;       ///< of them, frames with the run's pause menu up
    int fastest = 1;         ///< the highest speed the replay went at
    std::string fastestText; ///< what the fast-forward button said then
  };
  // Watches the replay of the run just ended from the death screen to its own death screen,
  // noting what the player was shown. `during` runs before each frame.
  Watched Watch(const std::function<void()>& during = nullptr) {
    Watched w;
    const size_t from = WatchReplay();
    for (int i = 0; i < 120 * 60 && !DeathScreenUp(); ++i) {
      if (during) during();
      Step1();
      if (!Engine::Get().frameShown()) continue;
      ++w.drawn;
      if (ui_()->MenuList->activeSelf()) ++w.menuDrawn;
      if (RunReplay::Get().speed() > w.fastest) {
        w.fastest = RunReplay::Get().speed();
        w.fastestText = ui_()->FastForwardText->text;
      }
    }
    w.run = UntilDeathScreen(from);
    return w;
  }
  static std::string Label(const std::string& key) {
    return ResControl::instance->GetStringByLabel(key);
  }
  static std::string SpeedText(int speed) {
    return FormatLabel(Label("快进倍速"), {std::to_string(speed)});
  }
  // The fast-forward button's middle, as a finger finds it on the screen (from the top left).
  static std::string OnFastForward() {
    WidgetRect r = ui_()->FastForwardBtn->GetComponent<RectTransform>()->ScreenRect();
    glm::vec2 p = r.center();
    return "[" + std::to_string(p.x) + ", " + std::to_string(float(Screen::height()) - p.y) + "]";
  }
};

TEST_F(ReplaySpeedScenario, AReplaySkipsThePauseRunsFastToTheFirstStepAndFastForwardsToTheSameDeath) {
  StartRun();
  const size_t from = trace.size();
  const Played original = PlayToDeath(kPausedPlay);
  ASSERT_FALSE(HasFatalFailure());
  const int kept = int(RunReplay::Get().frames());
  int stood = 0;  // frames in which the run's time stood still: its pause
  for (size_t i = from; i < trace.size(); ++i) stood += int(still_.count(i));
  ASSERT_GT(stood, 4 * 60) << "the run did not pause";
  Settle();

  // The frames before the cat's first step, as the run's trace shows where it was.
  int standing = 0;
  std::optional<glm::vec2> first;
  for (const ordered_json& line : original.lines) {
    if (!line.contains("run") || !line["run"].contains("cat")) continue;
    const auto& pos = line["run"]["cat"]["pos"];
    const glm::vec2 at(pos[0].get<float>(), pos[2].get<float>());
    if (!first) first = at;
    if (glm::distance(at, *first) > 0.1f) break;
    ++standing;
  }
  ASSERT_GT(standing, 90) << "the cat did not stand before its first step";

  // At the run's own pace: the pause is not shown at all, and the seconds the cat stood before
  // its first step go by at the fastest speed.
  const Watched plain = Watch();
  ExpectSameRun(original, plain.run);
  EXPECT_EQ(plain.menuDrawn, 0) << "the replay showed the run's pause menu";
  EXPECT_NEAR(plain.drawn, kept - stood - standing + standing / RunReplay::kFaster, 8)
      << "the pause or the standing still was shown at the run's pace";
  EXPECT_EQ(plain.fastest, RunReplay::kFaster);
  EXPECT_EQ(plain.fastestText, SpeedText(RunReplay::kFaster));
  ASSERT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));

  // Holding the run key (Shift) shows it twice as fast, then four times: a shorter watch of
  // the same run, to the same death in the same frame. Its badge names the key.
  std::string badge;
  const Watched fast = Watch([&] {
    if (RunReplay::Replaying() && badge.empty()) {
      Drive(R"([{"at": 0, "keydown": "Left Shift"}])");
      badge = "?";
    } else if (badge == "?") {
      badge = Find("Canvas/HUD/ReplayLabel/FastForwardBtn/Hint/Glyph")->GetComponent<Text>()->text;
    }
  });
  Drive(R"([{"at": 0, "keyup": "Left Shift"}])");
  ExpectSameRun(original, fast.run);
  EXPECT_EQ(fast.menuDrawn, 0);
  EXPECT_LT(fast.drawn * 2, plain.drawn) << "fast-forward did not shorten the watch";
  EXPECT_EQ(fast.fastest, RunReplay::kFaster);
  EXPECT_EQ(badge, "Left Shift");
  EXPECT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));
}

TEST_F(ReplaySpeedScenario, AFingerOnTheFastForwardButtonSpeedsTheReplayUpWithoutEndingIt) {
  StartRun();
  const Played original = PlayToDeath(kPlay);
  ASSERT_FALSE(HasFatalFailure());
  Settle();
  const size_t from = WatchReplay();
  Run(1);
  ASSERT_TRUE(RunReplay::Replaying());
  EXPECT_EQ(RunReplay::Get().speed(), 1) << "the cat walks from the start: no lead-in";
  EXPECT_EQ(ui_()->FastForwardText->text, Label("按住快进"));
  const std::string at = OnFastForward();
  Drive(R"([{"at": 0, "pointer": "down", "id": 1, "position": )" + at + "}]");
  Run(0.5f);
  ASSERT_TRUE(RunReplay::Replaying()) << "a finger on fast-forward ended the replay";
  EXPECT_EQ(RunReplay::Get().speed(), RunReplay::kFast);
  EXPECT_EQ(ui_()->FastForwardText->text, SpeedText(RunReplay::kFast));
  // After a second on screen it goes faster still.
  Run(RunReplay::kFasterAfter * RunReplay::kFast / 60.f + 0.2f);
  EXPECT_EQ(RunReplay::Get().speed(), RunReplay::kFaster);
  Drive(R"([{"at": 0, "pointer": "up", "id": 1, "position": )" + at + "}]");
  Run(0.1f);
  EXPECT_EQ(RunReplay::Get().speed(), 1);
  EXPECT_EQ(ui_()->FastForwardText->text, Label("按住快进"));
  ExpectSameRun(original, UntilDeathScreen(from));
}

// A display's frames come at uneven lengths; the replay runs on the lengths the run had, not on
// its own.
TEST_F(ReplayScenario, ARunOfUnevenFramesReplaysOnItsOwnFrameLengths) {
  StartRun();
  lengths_ = {1 / 60.f, 1 / 45.f, 1 / 90.f, 1 / 30.f, 1 / 72.f, 0.11f};
  const Played original = AutopilotToDeath();
  ASSERT_FALSE(HasFatalFailure());
  lengths_.clear();
  Settle();
  const size_t from = WatchReplay();
  ExpectSameRun(original, UntilDeathScreen(from));
  ASSERT_TRUE(SecondsUntil(8, [] { return !RunReplay::Replaying(); }));
}

}  // namespace
}  // namespace lc::test

// What the player meets on screen: the death screen's two ways on (by click and by key), the
// pause that a lost focus opens, a cat that stays in sight, clear of every widget, and panels
// wholly on the screen, in landscape, on portrait phone screens of 9:16 and 9:19.5 and in a
// narrow upright desktop window; the on-screen controls faint for a keyboard player, the
// hunger bar's track, the hiss portrait clear of the field and the hidden frame-rate counter.
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/assets/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class ScreenScenario : public ScenarioTest {
 protected:
  void TearDown() override {
    // The screen outlives the engine; the next test starts on the default one.
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
    ScenarioTest::TearDown();
  }

  /// Starts a run on a screen of `width` x `height` (portrait when taller than wide).
  void StartRunOn(int width, int height) {
    bool portrait = height > width;
    StartRun({{"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft}});
    Screen::SetSize(width, height);
    Frames(2);
  }

  /// Walks the cat into the traffic until it dies and the death screen is up.
  void DieAndSeeTheDeathScreen() {
    Hold(0, 1);
    ASSERT_TRUE(SecondsUntil(60, [&] { return !Death().empty(); })) << "the cat never died";
    Hold(0, 0);
    ASSERT_TRUE(SecondsUntil(3, [&] { return Shown("ResultList"); }));
  }

  GameObject* Widget(const std::string& path) const {
    Transform* canvas = ui->transform().parent();
    Transform* t = canvas ? canvas->Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) const {
    GameObject* o = Widget(path);
    return o && o->activeInHierarchy();
  }
  WidgetRect Rect(const std::string& path) const {
    GameObject* o = Widget(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<RectTransform>()->ScreenRect() : WidgetRect{};
  }
  static bool Inside(const WidgetRect& inner, const WidgetRect& outer) {
    return inner.min().x >= outer.min().x - 0.5f && inner.min().y >= outer.min().y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
  }
  static bool Overlap(const WidgetRect& a, const WidgetRect& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y &&
           b.min().y < a.max().y;
  }
  static WidgetRect ScreenBounds() {
    return {{0, 0}, {float(Screen::width()), float(Screen::height())}};
  }

  /// The cat's screen box: its feet and a point a cat's height above, padded to its width.
  WidgetRect CatOnScreen() const {
    Camera* cam = Camera::main();
    glm::vec3 feet = cam->WorldToScreenPoint(CatPos());
    glm::vec3 head = cam->WorldToScreenPoint(CatPos() + glm::vec3(0, 0.8f, 0));
    glm::vec2 lo = glm::min(glm::vec2(feet), glm::vec2(head));
    glm::vec2 hi = glm::max(glm::vec2(feet), glm::vec2(head));
    float pad = (hi.y - lo.y) * 0.5f;
    return {lo - glm::vec2(pad, 0), hi - lo + glm::vec2(2 * pad, 0)};
  }

  /// The opacity a widget is drawn with, every group above it counted.
  float Alpha(const std::string& path) const { return CanvasGroup::EffectiveAlpha(*Widget(path)); }

  // Everything drawn over play that the cat could hide behind.
  const std::vector<std::string> kHud = {
      "HUD/Bars/PowerSlider", "HUD/Bars/PowerIcon", "HUD/Bars/HungryIcon",
      "HUD/ScorePanel",       "HUD/Money",          "HUD/PauseBtn",
      "HUD/WenJuan",          "HUD/StickZone/Base", "HUD/AcclerationBtn",
      "HUD/HaQiBtn",          "HUD/FPSPanel"};
  const std::vector<std::string> kTouchControls = {"HUD/StickZone/Base", "HUD/AcclerationBtn",
                                                   "HUD/HaQiBtn"};
};

struct DeathWay {
  const char* name;
  const char* action;  // an input script step
  bool restarts;
};

class DeathScreenWays : public ScreenScenario, public ::testing::WithParamInterface<DeathWay> {};

TEST_P(DeathScreenWays, LeadToAFreshRunOrToTheTitle) {
  StartRun();
  DieAndSeeTheDeathScreen();
  PlayScenesControl* dead = PlayScenesControl::Instance.Get();
  Drive(std::string("[{\"at\": 0, ") + GetParam().action + "}]");
  if (GetParam().restarts) {
    ASSERT_TRUE(SecondsUntil(5, [&] {
      PlayScenesControl* now = PlayScenesControl::Instance.Get();
      return now && now != dead && Cat() && RoundControl::Instance->Cat->isAlive;
    })) << "no new run";
    EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Play");
    ui = UIControl::instance.Get();
    EXPECT_FALSE(Shown("ResultList"));
    EXPECT_EQ(Time::Get().timeScale, 1);
  } else {
    ASSERT_TRUE(SecondsUntil(5, [] {
      return SceneManager::Get().ActiveSceneName() == "Title" && !SceneManager::Get().HasPending();
    })) << "never reached the title";
    EXPECT_EQ(Time::Get().timeScale, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByClickAndByKey, DeathScreenWays,
    ::testing::Values(DeathWay{"RestartClicked", "\"click\": \"Canvas/ResultList/RestartBtn\"",
                               true},
                      DeathWay{"EnterPressed", "\"press\": \"Confirm\"", true},
                      DeathWay{"MenuClicked", "\"click\": \"Canvas/ResultList/MenuBtn\"", false},
                      DeathWay{"EscapePressed", "\"press\": \"Menu\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

using FocusScenario = ScreenScenario;

TEST_F(FocusScenario, LosingFocusOpensThePauseMenuAndFreezesTheRun) {
  StartRun();
  Drive(R"([{"at": 0, "stick": [0.3, 1]}, {"at": 0, "press": "Run"}, {"at": 1, "focus": false}])");
  Seconds(1.1f);
  ASSERT_TRUE(Shown("MenuList"));
  EXPECT_EQ(Time::Get().timeScale, 0);
  // (That nothing of the run acts meanwhile is PauseScenario's.)
  glm::vec3 pos = CatPos();
  Seconds(2);
  EXPECT_EQ(CatPos(), pos);

  // Coming back shows the menu still open; the player goes on from it.
  Drive(R"([{"at": 0, "focus": true}, {"at": 0.5, "click": "Canvas/MenuList/Continue"}])");
  Seconds(0.3f);
  EXPECT_TRUE(Shown("MenuList"));
  Seconds(0.5f);
  EXPECT_FALSE(Shown("MenuList"));
  EXPECT_EQ(Time::Get().timeScale, 1);
}

TEST_F(FocusScenario, OverTheDeathScreenNoMenuOpens) {
  StartRun();
  DieAndSeeTheDeathScreen();
  Drive(R"([{"at": 0, "focus": false}])");
  Seconds(0.5f);
  EXPECT_FALSE(Shown("MenuList"));
  EXPECT_TRUE(Shown("ResultList"));
}

TEST_F(FocusScenario, OverTheTutorialNoMenuOpens) {
  // A first game opens the tutorial, which pauses by itself.
  WriteSave({{"playTimes", 0}});
  StartPlay();
  ASSERT_TRUE(Shown("TutorialPanel"));
  Drive(R"([{"at": 0, "focus": false}, {"at": 0.2, "focus": true}])");
  Seconds(0.5f);
  EXPECT_FALSE(Shown("MenuList"));
  EXPECT_TRUE(Shown("TutorialPanel"));
  EXPECT_EQ(Time::Get().timeScale, 0);
}

struct ScreenSize {
  const char* name;
  int width, height;
};

class CatInSight : public ScreenScenario, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(CatInSight, TheCatStaysClearOfEveryWidgetWhileItWalks) {
  StartRunOn(GetParam().width, GetParam().height);
  const bool portrait = GetParam().height > GetParam().width;
  for (const std::string& w : kHud)
    EXPECT_TRUE(Inside(Rect(w), ScreenBounds())) << w << " leaves the screen";
  // Zig-zag forward, as a player crossing lanes would, and look at every half second.
  Drive(R"([{"at": 0, "stick": [0.6, 1]}, {"at": 1.5, "stick": [-0.6, 1]},
            {"at": 3, "stick": [0, 1]}, {"at": 4, "stick": [0, 0]}])");
  for (int sample = 0; sample < 12 && Death().empty(); ++sample) {
    Seconds(0.5f);
    WidgetRect cat = CatOnScreen();
    SCOPED_TRACE("at " + std::to_string(sample * 0.5f + 0.5f) + " s");
    EXPECT_TRUE(Inside(cat, ScreenBounds()));
    for (const std::string& w : kHud) {
      if (!Shown(w)) continue;  // a hidden widget covers nothing
      EXPECT_FALSE(Overlap(cat, Rect(w))) << "the cat is under " << w;
    }
    if (portrait) {
      float h = float(Screen::height());
      EXPECT_GT(cat.min().y, h / 3) << "the cat is in the lower third";
      EXPECT_LT(cat.max().y, 2 * h / 3) << "the cat is in the upper third";
    }
  }
  // The HUD widgets never cover one another (the icons ride on their bars by design).
  auto icon = [](const std::string& w) { return w.find("Icon") != std::string::npos; };
  for (size_t i = 0; i < kHud.size(); ++i) {
    for (size_t j = i + 1; j < kHud.size(); ++j) {
      if (icon(kHud[i]) || icon(kHud[j])) continue;
      if (!Shown(kHud[i]) || !Shown(kHud[j])) continue;  // a hidden widget covers nothing
      EXPECT_FALSE(Overlap(Rect(kHud[i]), Rect(kHud[j]))) << kHud[i] << " and " << kHud[j];
    }
  }
}

TEST_P(CatInSight, TheDeathScreenFitsWithItsButtonsOnItsPanel) {
  StartRunOn(GetParam().width, GetParam().height);
  DieAndSeeTheDeathScreen();
  WidgetRect panel = Rect("ResultList/ResultPanel");
  EXPECT_TRUE(Inside(panel, ScreenBounds()));
  for (const char* part : {"ResultList/Popcat", "ResultList/Bubble", "ResultList/MissionInfoPart",
                           "ResultList/RestartBtn", "ResultList/MenuBtn"})
    EXPECT_TRUE(Inside(Rect(part), panel)) << part << " is off the panel";
  EXPECT_FALSE(Overlap(Rect("ResultList/RestartBtn"), Rect("ResultList/MenuBtn")));
  EXPECT_FALSE(Overlap(Rect("ResultList/Bubble"), Rect("ResultList/MissionInfoPart")));
}

TEST_P(CatInSight, TheTutorialFitsTheScreen) {
  bool portrait = GetParam().height > GetParam().width;
  WriteSave({{"playTimes", 0},
             {"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft}});
  StartPlay();
  Screen::SetSize(GetParam().width, GetParam().height);
  Frames(2);
  ASSERT_TRUE(Shown("TutorialPanel"));
  EXPECT_TRUE(Inside(Rect("TutorialPanel"), ScreenBounds()));
}

TEST_P(CatInSight, ThePauseMenuFitsTheScreen) {
  StartRunOn(GetParam().width, GetParam().height);
  Click("Canvas/HUD/PauseBtn");
  ASSERT_TRUE(Shown("MenuList"));
  EXPECT_TRUE(Inside(Rect("MenuList"), ScreenBounds()));
}

// The desktop's own upright window on a 720-high screen is 405 wide: narrower than the canvas's
// lower scale bound allows, so only a smaller scale keeps the panels whole.
INSTANTIATE_TEST_SUITE_P(Screens, CatInSight,
                         ::testing::Values(ScreenSize{"Landscape", 1280, 720},
                                           ScreenSize{"Portrait9x16", 720, 1280},
                                           ScreenSize{"Portrait9x19_5", 720, 1560},
                                           ScreenSize{"NarrowUprightWindow", 405, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

using HudScenario = ScreenScenario;

TEST_F(HudScenario, ForAKeyboardPlayerTheTouchControlsAreFaintUntilAFingerPressesOne) {
  Input::Get().SetKeyboard(true);
  StartRun();
  Hold(0, 0.5f);  // steering by keys leaves them faint
  Seconds(0.5f);
  for (const std::string& w : kTouchControls) {
    EXPECT_GE(Alpha(w), 0.2f) << w << " is gone, not faint";
    EXPECT_LE(Alpha(w), 0.4f) << w << " hides the traffic";
  }
  // A press elsewhere on the screen (the pause button's corner) is not a press on them.
  WidgetRect money = Rect("HUD/Money");
  Drive("[{\"at\": 0, \"pointer\": \"down\", \"id\": 1, \"position\": [" +
        std::to_string(money.center().x) + ", " +
        std::to_string(Screen::height() - money.center().y) + "]}, {\"at\": 0.02, \"pointer\": \"up\", \"id\": 1, \"position\": [0, 0]}]");
  Frames(3);
  EXPECT_LE(Alpha("HUD/HaQiBtn"), 0.4f);
  Tap(*Widget("HUD/AcclerationBtn"));
  for (const std::string& w : kTouchControls) EXPECT_FLOAT_EQ(Alpha(w), 1) << w;
}

TEST_F(HudScenario, OnAPhoneTheTouchControlsAreSolidFromTheStart) {
  StartRun();  // no keyboard
  Frames(2);
  for (const std::string& w : kTouchControls) EXPECT_FLOAT_EQ(Alpha(w), 1) << w;
}

TEST_F(HudScenario, TheHungerBarFillsADarkTrackAsLongAsThePowerBar) {
  StartRun();
  Frames(2);
  ASSERT_TRUE(Shown("HUD/Bars/HungryTrack"));
  WidgetRect track = Rect("HUD/Bars/HungryTrack");
  glm::vec4 c = Widget("HUD/Bars/HungryTrack")->GetComponent<Image>()->color;
  EXPECT_LT(0.3f * c.r + 0.6f * c.g + 0.1f * c.b, 0.3f) << "the track must read on light lanes";
  Cat()->currentHungry = 60;
  Frames(1);
  WidgetRect bar = Rect("HUD/Bars/HungrySlider");
  EXPECT_NEAR(bar.size.x, 0.6f * track.size.x, 1) << "the track is 100 points, where it starves";
  EXPECT_TRUE(Inside(bar, track)) << "the hunger runs off its track";
  // Drawn behind the bar: an earlier sibling.
  EXPECT_LT(Widget("HUD/Bars/HungryTrack")->transform().GetSiblingIndex(),
            Widget("HUD/Bars/HungrySlider")->transform().GetSiblingIndex());
}

class HissPortrait : public ScreenScenario, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(HissPortrait, PopsFromTheHissButtonAndNeverCoversTheCat) {
  StartRunOn(GetParam().width, GetParam().height);
  Drive(R"([{"at": 0, "press": "Hiss"}, {"at": 0.05, "release": "Hiss"}])");
  bool seen = false;
  for (int frame = 0; frame < 24; ++frame) {
    Frames(1);
    if (!Shown("HUD/Avatar")) continue;
    seen = true;
    SCOPED_TRACE("frame " + std::to_string(frame));
    WidgetRect avatar = Rect("HUD/Avatar");
    EXPECT_TRUE(Inside(avatar, ScreenBounds()));
    EXPECT_FALSE(Overlap(avatar, CatOnScreen())) << "the portrait hides the cat";
    EXPECT_LT(avatar.size.x * avatar.size.y, 0.2f * Screen::width() * Screen::height())
        << "the portrait hides the field";
  }
  EXPECT_TRUE(seen) << "the hiss showed no portrait";
}

INSTANTIATE_TEST_SUITE_P(Screens, HissPortrait,
                         ::testing::Values(ScreenSize{"Landscape", 1280, 720},
                                           ScreenSize{"Portrait9x16", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudScenario, TheFrameRateShowsOnlyBehindTheDeveloperSwitch) {
  StartRun();
  Frames(40);
  EXPECT_FALSE(Shown("HUD/FPSText"));
  EXPECT_FALSE(Shown("HUD/FPSPanel"));
  UIControl::showFrameRate = true;
  // By id: the new scene's control may well take the old one's memory.
  const ObjectId before = UIControl::instance.Id();
  Click("Canvas/HUD/PauseBtn");
  Click("Canvas/MenuList/Restart");
  ASSERT_TRUE(SecondsUntil(5, [&] {
    return UIControl::instance.Get() && UIControl::instance.Id() != before &&
           PlayScenesControl::Instance && !SceneManager::Get().HasPending();
  }));
  ui = UIControl::instance.Get();
  UIControl::showFrameRate = false;  // a process-wide switch: off again for the next test
  Frames(40);
  EXPECT_TRUE(Shown("HUD/FPSText"));
  EXPECT_TRUE(Shown("HUD/FPSPanel"));
}

}  // namespace
}  // namespace lc::test

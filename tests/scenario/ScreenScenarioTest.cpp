// What the player meets on screen: the death screen's two ways on (by click and by key), the
// pause that a lost focus opens, and a cat that stays in sight, clear of every widget, in
// landscape and on portrait phone screens of 9:16 and 9:19.5.
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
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

  // Everything drawn over play that the cat could hide behind.
  const std::vector<std::string> kHud = {
      "HUD/Bars/PowerSlider", "HUD/Bars/PowerIcon", "HUD/Bars/HungryIcon",
      "HUD/ScorePanel",       "HUD/Money",          "HUD/PauseBtn",
      "HUD/WenJuan",          "HUD/StickZone/Base", "HUD/AcclerationBtn",
      "HUD/HaQiBtn",          "HUD/FPSPanel"};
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
    for (const std::string& w : kHud)
      EXPECT_FALSE(Overlap(cat, Rect(w))) << "the cat is under " << w;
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

INSTANTIATE_TEST_SUITE_P(Screens, CatInSight,
                         ::testing::Values(ScreenSize{"Landscape", 1280, 720},
                                           ScreenSize{"Portrait9x16", 720, 1280},
                                           ScreenSize{"Portrait9x19_5", 720, 1560}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test

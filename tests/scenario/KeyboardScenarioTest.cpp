// Every screen by keys alone, in the assembled game: the focus reaches every button and slider a
// tap could reach, each arrow moves it the way it points on screen in landscape and portrait,
// Enter presses what has the focus, left and right change sliders and the language, Tab
// switches the shop's lists, and a player walks from the title through the settings, the shop,
// a run, the pause menu and the death screen without a pointer.
#include <set>

#include "common/Language.h"
#include "data/InfoMgr.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/Slider.h"
#include "scenario/KeysFixture.h"
#include "ui/ShopSlot.h"
#include "ui/TitleSceneControl.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

class KeyboardScenario : public KeysScenarioTest {
 protected:
  /// Every reachable widget, from each one every arrow: the moves go the way the arrow points
  /// and, from the first focus, every widget can be reached.
  void ExpectEveryWidgetReachableByArrows(const std::string& screen) {
    Frames(2);
    std::vector<Selectable*> all = Nav().Reachable();
    ASSERT_FALSE(all.empty()) << screen << ": nothing takes the focus";
    Selectable* start = Nav().focused();
    ASSERT_TRUE(start) << screen;
    std::set<Selectable*> seen{start};
    std::vector<Selectable*> todo{start};
    const glm::vec2 ways[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    const char* keys[] = {"Up", "Down", "Left", "Right"};
    while (!todo.empty()) {
      Selectable* from = todo.back();
      todo.pop_back();
      for (int w = 0; w < 4; ++w) {
        // Sliders and arrow rows keep left and right for their values.
        if (ways[w].x != 0 && (dynamic_cast<Slider*>(from) || dynamic_cast<Scrollbar*>(from) ||
                               from->GetComponentInParent<FocusArrows>()))
          continue;
        Nav().SetFocus(from);
        glm::vec2 before = Centre(from->gameObject());
        Key(keys[w]);
        Selectable* to = Nav().focused();
        if (!to || to == from) continue;
        EXPECT_GT(glm::dot(Centre(to->gameObject()) - before, ways[w]), 0)
            << screen << ": " << keys[w] << " from " << from->gameObject().Path() << " went to "
            << to->gameObject().Path();
        if (seen.insert(to).second) todo.push_back(to);
      }
    }
    for (Selectable* s : all)
      EXPECT_TRUE(seen.count(s)) << screen << ": the arrows never reach " << s->gameObject().Path();
  }
};

struct OrientationCase {
  const char* name;
  int orientation;
};

class KeyboardLayoutScenario : public KeyboardScenario,
                               public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(KeyboardLayoutScenario, ArrowsReachEveryWidgetOfEveryScreenTheWayTheyPoint) {
  StartTitle({{"screenOrientation", GetParam().orientation}});
  ExpectEveryWidgetReachableByArrows("title");
  Press("Canvas/MainPanel/SettingBtn");
  ASSERT_TRUE(Find("Canvas/SettingPanel")->activeSelf());
  ExpectEveryWidgetReachableByArrows("settings");
  Key("Escape");
  Press("Canvas/MainPanel/ShopBtn");
  ASSERT_TRUE(Find("Canvas/ShopPanel")->activeSelf());
  ExpectEveryWidgetReachableByArrows("shop, cats");
  Key("Tab");
  EXPECT_FALSE(TitleSceneControl::Instance->DogSkinBtn->interactable) << "Tab kept the cats";
  ExpectEveryWidgetReachableByArrows("shop, dogs");
  Key("Escape");
  Press("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return UIControl::instance.IsValid(); }));
  Seconds(0.5f);
  Key("Escape");
  ASSERT_TRUE(Find("Canvas/MenuList")->activeSelf());
  ExpectEveryWidgetReachableByArrows("pause menu");
}

INSTANTIATE_TEST_SUITE_P(Orientations, KeyboardLayoutScenario,
                         ::testing::Values(OrientationCase{"Landscape", Screen::kLandscapeLeft},
                                           OrientationCase{"Portrait", Screen::kPortrait}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardScenario, AScreenOpensOnItsMainButtonAndComesBackToTheOneLeft) {
  StartTitle();
  Frames(2);
  EXPECT_EQ(FocusPath(), "Canvas/MainPanel/StartBtn");
  Press("Canvas/MainPanel/ShopBtn");
  ASSERT_TRUE(Find("Canvas/ShopPanel")->activeSelf());
  Key("Escape");
  ASSERT_TRUE(Find("Canvas/MainPanel")->activeSelf());
  EXPECT_EQ(FocusPath(), "Canvas/MainPanel/ShopBtn") << "the focus did not come back";
  Key("Return");
  EXPECT_TRUE(Find("Canvas/ShopPanel")->activeSelf()) << "Enter did not press the shop button";
  EXPECT_TRUE(TitleSceneControl::Instance.IsValid()) << "Enter started a game instead";
}

TEST_F(KeyboardScenario, LeftAndRightChangeTheLanguageAndTheProjectionSize) {
  StartTitle();
  Press("Canvas/MainPanel/SettingBtn");
  const std::string window = "Canvas/SettingPanel/Window/";
  const Language first = InfoMgr::instance->SaveInfo->language;
  ASSERT_TRUE(WalkTo(window + "Language/NextLanguageBtn"));
  Key("Left");
  EXPECT_NE(InfoMgr::instance->SaveInfo->language, first) << "Left did not turn the language";
  EXPECT_EQ(FocusPath(), window + "Language/NextLanguageBtn") << "Left moved the focus instead";
  Key("Right");
  EXPECT_EQ(InfoMgr::instance->SaveInfo->language, first);
  auto* bar = Find(window + "Camera/ProjectionSizeScrollBar")->GetComponent<Scrollbar>();
  ASSERT_TRUE(WalkTo(bar->gameObject()));
  const float before = bar->value;
  Key(before < 0.5f ? "Right" : "Left");
  EXPECT_NEAR(std::abs(bar->value - before), FocusNavigator::kValueStep, 1e-4f);
}

TEST_F(KeyboardScenario, APointerHidesTheFrameAndTheFirstArrowAfterItOnlyShowsIt) {
  StartTitle();
  Key("Up");
  Selectable* before = Nav().focused();
  ASSERT_TRUE(before);
  EXPECT_NE(before->gameObject().Path(), "Canvas/MainPanel/StartBtn") << "Up did not move";
  Drive(R"([{"at": 0, "pointer": "down", "id": 1, "position": [5, 5]},
            {"at": 0.02, "pointer": "up", "id": 1, "position": [5, 5]}])");
  Frames(3);
  EXPECT_FALSE(Nav().highlightShown());
  Key("Down");
  EXPECT_EQ(Nav().focused(), before) << "the arrow moved a focus the player could not see";
  EXPECT_TRUE(Nav().highlightShown());
  Key("Down");
  EXPECT_NE(Nav().focused(), before);
}

// The walk a keyboard player makes: a fresh game, the settings switched to English, a skin
// bought, a run with the tutorial paged through, the pause menu's Restart, a death and the way
// back to the title, with keys only.
TEST_F(KeyboardScenario, AKeyboardPlayerWalksFromTheTitleThroughARunAndBack) {
  StartTitle(nullptr);
  InfoMgr::instance->AddMoney(3000);
  Press("Canvas/MainPanel/SettingBtn");
  const std::string window = "Canvas/SettingPanel/Window/";
  const Language language = InfoMgr::instance->SaveInfo->language;
  ASSERT_TRUE(WalkTo(window + "Language/NextLanguageBtn"));
  for (int i = 0; i < 4 && InfoMgr::instance->SaveInfo->language == language; ++i) Key("Right");
  EXPECT_EQ(InfoMgr::instance->SaveInfo->language, Language::English);
  EXPECT_NE(language, Language::English);
  Press(window + "CloseBtn");
  EXPECT_FALSE(Find("Canvas/SettingPanel")->activeSelf());

  Press("Canvas/MainPanel/ShopBtn");
  ShopSlot* toBuy = nullptr;
  for (auto& slot : TitleSceneControl::Instance->shopSlots)
    if (slot->Status == ShopSlot::kNotOwned && slot->info.Price <= 3000) toBuy = slot.Get();
  ASSERT_TRUE(toBuy) << "no skin to buy";
  const std::string id = toBuy->info.Id;
  ASSERT_TRUE(WalkTo(*toBuy->currentBtn));
  Key("Return");
  // The shop asks first; the question opens on its buy button.
  ASSERT_TRUE(Find("Canvas/ShopPanel/ConfirmPanel")->activeSelf()) << "no question asked";
  EXPECT_EQ(FocusPath(), "Canvas/ShopPanel/ConfirmPanel/Window/BuyBtn");
  Key("Return");
  EXPECT_NE(toBuy->Status, ShopSlot::kNotOwned) << "Enter did not buy " << id;
  Key("Escape");

  Press("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return UIControl::instance.IsValid(); }));
  Frames(5);
  // A first game opens the tutorial: Enter pages through it and starts on the last page.
  for (int i = 0; i < 8 && Find("Canvas/TutorialPanel")->activeSelf(); ++i) Key("Return");
  ASSERT_FALSE(Find("Canvas/TutorialPanel")->activeSelf());
  ASSERT_EQ(Time::Get().timeScale, 1);

  Drive(R"([{"at": 0, "keydown": "W"}, {"at": 1, "keyup": "W"}])");
  Seconds(1.2f);
  Key("Escape");
  ASSERT_TRUE(Find("Canvas/MenuList")->activeSelf());
  EXPECT_EQ(FocusPath(), "Canvas/MenuList/Continue");
  // By id: the new run's control may well take the old one's memory.
  const ObjectId first = RoundControl::Instance.Id();
  Press("Canvas/MenuList/Restart");
  ASSERT_TRUE(StepUntil([&] {
    return RoundControl::Instance.IsValid() && RoundControl::Instance.Id() != first &&
           RoundControl::Instance->Cat.IsValid();
  })) << "Restart did not start a new run";
  Frames(5);
  for (int i = 0; i < 8 && Find("Canvas/TutorialPanel")->activeSelf(); ++i) Key("Return");
  ASSERT_EQ(Time::Get().timeScale, 1);

  // Into the river ahead and on to the death screen.
  ASSERT_TRUE(SecondsUntil(5, [&] { return Cat() != nullptr; }));
  Cat()->Dead("淹死");
  ASSERT_TRUE(SecondsUntil(4, [] { return Find("Canvas/ResultList")->activeSelf(); }));
  Press("Canvas/ResultList/MenuBtn");
  EXPECT_TRUE(StepUntil([] { return TitleSceneControl::Instance.IsValid(); }))
      << "the death screen's menu button did not lead back to the title";
}

}  // namespace
}  // namespace lc::test

// The first game's tutorial in the assembled game: a keyboard or gamepad player turns its pages
// with Enter and starts (or leaves) with Enter or Escape; the river has a page of its own in
// both languages, naming the keys when there is a keyboard; and the last page's two buttons sit
// as one row centred on the panel.
#include <string>
#include <vector>

#include "common/Language.h"
#include "data/LanguageBody.h"
#include "platform/input/Input.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class TutorialScenario : public ScenarioTest {
 protected:
  void TearDown() override {
    ScenarioTest::TearDown();
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
  }
  /// A first game, on a desktop with a keyboard when `keyboard`.
  void StartFirstGame(bool keyboard, json save = json::object()) {
    Input::Get().SetKeyboard(keyboard);
    save["playTimes"] = 0;
    WriteSave(save);
    StartPlay();
  }
  bool Open() const { return ui->TutorialPanel->activeInHierarchy(); }
  int PageCount() const { return int(ui->TutorialPageContent->children().size()); }
  /// The shown page's text.
  Text& PageText() const {
    GameObject& page = *ui->TutorialPageContent->children()[size_t(ui->TutorialNum)];
    return *page.GetComponentInChildren<Text>();
  }
  void Press(const char* button) {
    Drive(std::string(R"([{"at": 0, "press": ")") + button +
          R"("}, {"at": 0.02, "release": ")" + button + R"("}])");
    Frames(3);
  }
  static WidgetRect RectOf(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
};

TEST_F(TutorialScenario, EnterTurnsEveryPageAndOnTheLastStartsTheGame) {
  StartFirstGame(true);
  ASSERT_TRUE(Open());
  ASSERT_EQ(Time::Get().timeScale, 0);
  for (int page = 1; page < PageCount(); ++page) {
    Press("Confirm");
    ASSERT_EQ(ui->TutorialNum, page);
    EXPECT_TRUE(Open());
  }
  EXPECT_TRUE(ui->CloseTutorialPanelBtn->activeInHierarchy());
  Press("Confirm");
  EXPECT_FALSE(Open());
  EXPECT_EQ(Time::Get().timeScale, 1);
  // The same key does not also reach the run: no pause menu, and the cat now walks.
  EXPECT_FALSE(ui->MenuList->activeInHierarchy());
  glm::vec3 p0 = CatPos();
  Hold(0, 1);
  Seconds(0.5f);
  EXPECT_GT(CatPos().z, p0.z + 1);
}

TEST_F(TutorialScenario, EscapeClosesItFromAnyPageWithoutOpeningThePauseMenu) {
  StartFirstGame(true);
  Press("Confirm");
  ASSERT_EQ(ui->TutorialNum, 1);
  Press("Menu");
  EXPECT_FALSE(Open());
  EXPECT_FALSE(ui->MenuList->activeInHierarchy());
  EXPECT_EQ(Time::Get().timeScale, 1);
}

struct RiverPageCase {
  const char* name;
  bool keyboard;
  Language language;
  const char* names;  // a word the page's text holds: the controls it teaches
};

class RiverPage : public TutorialScenario, public ::testing::WithParamInterface<RiverPageCase> {};

TEST_P(RiverPage, TeachesSwimmingRidingAndTheJawsWithTheControlsAtHand) {
  const RiverPageCase c = GetParam();
  StartFirstGame(c.keyboard, {{"language", int(c.language)}});
  // The page that speaks of the river, wherever it sits among the others.
  int river = -1;
  for (int page = 0; page < PageCount(); ++page) {
    ui->OpenTutorialPageByNum(page);
    if (PageText().gameObject().GetComponent<LanguageBody>()->LabelName.starts_with("教程河流"))
      river = page;
  }
  ASSERT_GE(river, 0) << "no page teaches the river";
  ui->OpenTutorialPageByNum(river);
  const std::string& text = PageText().text;
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("教程"), std::string::npos) << "the label's key shows: " << text;
  EXPECT_NE(text.find(c.names), std::string::npos) << text;
  const std::vector<std::string> words = c.language == Language::English
                                             ? std::vector<std::string>{"drown", "logs", "jaws"}
                                             : std::vector<std::string>{"淹死", "浮木", "鳄鱼"};
  for (const std::string& word : words)
    EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndLanguages, RiverPage,
    ::testing::Values(RiverPageCase{"TouchChinese", false, Language::简体中文, "摇杆"},
                      RiverPageCase{"KeysChinese", true, Language::简体中文, "方向键"},
                      RiverPageCase{"TouchEnglish", false, Language::English, "Steer"},
                      RiverPageCase{"KeysEnglish", true, Language::English, "arrow keys"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanelScreen {
  const char* name;
  int width, height;
};

class LastTutorialPage : public TutorialScenario,
                         public ::testing::WithParamInterface<PanelScreen> {};

TEST_P(LastTutorialPage, ShowsTheWayBackAndTheStartAsOneCentredRow) {
  const PanelScreen s = GetParam();
  bool portrait = s.height > s.width;
  StartFirstGame(false,
                 {{"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft}});
  Screen::SetSize(s.width, s.height);
  Frames(2);
  WidgetRect middlePrevious;
  ui->OpenTutorialPageByNum(1);
  middlePrevious = RectOf(*ui->PreviousTutorialPageBtn);
  ui->OpenTutorialPageByNum(PageCount() - 1);
  Frames(1);
  WidgetRect panel = RectOf(*ui->TutorialPanel);
  WidgetRect back = RectOf(*ui->PreviousTutorialPageBtn);
  WidgetRect start = RectOf(*ui->CloseTutorialPanelBtn);
  EXPECT_LT(back.max().x, start.min().x) << "the way back stays left of the start";
  float rowCentre = (back.min().x + start.max().x) / 2;
  EXPECT_NEAR(rowCentre, panel.center().x, 2) << "the row is off-centre";
  EXPECT_NEAR(back.center().y, start.center().y, 1);
  for (const WidgetRect& r : {back, start}) {
    EXPECT_GE(r.min().x, panel.min().x);
    EXPECT_LE(r.max().x, panel.max().x);
  }
  // Turning back, the way back returns to its corner.
  ui->OpenTutorialPageByNum(1);
  Frames(1);
  EXPECT_EQ(RectOf(*ui->PreviousTutorialPageBtn).position, middlePrevious.position);
}

INSTANTIATE_TEST_SUITE_P(Screens, LastTutorialPage,
                         ::testing::Values(PanelScreen{"Landscape", 1280, 720},
                                           PanelScreen{"Portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test

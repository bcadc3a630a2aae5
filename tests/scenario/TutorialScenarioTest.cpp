// The first game's tutorial in the assembled game: a keyboard or gamepad player turns its pages
// with Enter and starts (or leaves) with Enter or Escape; the river has a page of its own in
// both languages, naming the keys when there is a keyboard and picturing the controls the text
// names; and a finger that keeps tapping where "Next" is pages through and starts the game.
#include <fstream>
#include <sstream>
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
    CatControl::invulnerable = false;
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
    return *page.transform().Find("Text")->gameObject().GetComponent<Text>();
  }
  void Press(const char* button) {
    Drive(std::string(R"([{"at": 0, "press": ")") + button + R"("}, {"at": 0.02, "release": ")" +
          button + R"("}])");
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

class PagePictures : public TutorialScenario, public ::testing::WithParamInterface<bool> {};

TEST_P(PagePictures, ShowTheOnScreenControlsToATouchPlayerAndTheKeysToAKeyboardPlayer) {
  const bool keyboard = GetParam();
  StartFirstGame(keyboard, {{"language", 1}});
  int pictured = 0;
  for (int page = 0; page < PageCount(); ++page) {
    ui->OpenTutorialPageByNum(page);
    Frames(1);
    Transform& shown = ui->TutorialPageContent->children()[size_t(page)]->transform();
    Transform* touch = shown.Find("Art/ForTouch");
    Transform* keys = shown.Find("Art/ForKeys");
    if (!touch && !keys) continue;
    ASSERT_TRUE(touch && keys) << "page " << page << " pictures one way of playing only";
    ++pictured;
    EXPECT_EQ(touch->gameObject().activeInHierarchy(), !keyboard) << "page " << page;
    EXPECT_EQ(keys->gameObject().activeInHierarchy(), keyboard) << "page " << page;
  }
  EXPECT_GE(pictured, 3) << "the stick, the run button and the hiss button";
  // The first page: its text and its picture teach the same controls.
  ui->OpenTutorialPageByNum(0);
  const std::string& text = PageText().text;
  EXPECT_EQ(text.find("WASD") != std::string::npos, keyboard) << text;
  EXPECT_EQ(text.find("stick") != std::string::npos, !keyboard) << text;
}

INSTANTIATE_TEST_SUITE_P(Players, PagePictures, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Keyboard" : "Touch"; });

TEST_F(TutorialScenario, TheReadmesZigzagExampleGetsPastTheTutorialOfAFreshDataFolder) {
  std::ifstream file(std::string(LANECAT_ASSET_DIR) + "/../tools/zigzag.json");
  ASSERT_TRUE(file) << "tools/zigzag.json";
  std::stringstream script;
  script << file.rdbuf();
  CatControl::invulnerable = true;  // as the example runs
  Input::Get().SetKeyboard(false);  // the simulator's player has none
  Drive(script.str());              // its times count from the start, as lanecat-sim's do
  StartPlay();                      // no save: the first run, with its tutorial
  const float start = CatPos().z;
  Seconds(60);
  EXPECT_FALSE(Open()) << "the tutorial still holds the run";
  EXPECT_GT(CatPos().z - start, 40) << "the zig-zag did not get going";
}

struct PanelScreen {
  const char* name;
  int width, height;
};

class LastTutorialPage : public TutorialScenario,
                         public ::testing::WithParamInterface<PanelScreen> {};

TEST_P(LastTutorialPage, PutsTheStartWhereNextWasSoTheSameTapStartsTheGame) {
  const PanelScreen s = GetParam();
  bool portrait = s.height > s.width;
  StartFirstGame(false,
                 {{"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft}});
  Screen::SetSize(s.width, s.height);
  Frames(2);
  const WidgetRect next = RectOf(*ui->NextTutorialPageBtn);
  ui->OpenTutorialPageByNum(1);
  Frames(1);
  const WidgetRect back = RectOf(*ui->PreviousTutorialPageBtn);
  // A finger tapping the same spot, where "Next" is on the first page.
  const std::string at = "[" + std::to_string(next.center().x) + ", " +
                         std::to_string(Screen::height() - next.center().y) + "]";
  ui->OpenTutorialPageByNum(0);
  for (int tap = 0; tap < PageCount() && Open(); ++tap) {
    if (ui->CloseTutorialPanelBtn->activeInHierarchy()) {
      WidgetRect start = RectOf(*ui->CloseTutorialPanelBtn);
      EXPECT_NEAR(start.center().x, next.center().x, 1);
      EXPECT_NEAR(start.center().y, next.center().y, 1);
      EXPECT_EQ(RectOf(*ui->PreviousTutorialPageBtn).position, back.position)
          << "the way back left its corner";
    }
    Drive(R"([{"at": 0, "pointer": "down", "id": 1, "position": )" + at +
          R"(}, {"at": 0.01, "pointer": "up", "id": 1, "position": )" + at + "}]");
    Frames(2);
  }
  EXPECT_FALSE(Open()) << "the taps where Next was did not start the game";
  EXPECT_EQ(Time::Get().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, LastTutorialPage,
                         ::testing::Values(PanelScreen{"Landscape", 1280, 720},
                                           PanelScreen{"Portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test

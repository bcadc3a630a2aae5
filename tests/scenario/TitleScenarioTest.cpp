// The title menu in the assembled game: the settings panel reaching the save and the next run,
// the language arrows re-texting everything shown, and the screen turning to portrait with
// the menu still on the screen, all through the real widgets.
#include "common/Language.h"
#include "data/LanguageBody.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"
#include "scenario/ScenarioFixture.h"
#include "ui/ShopSlot.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

// The prefix ends in a slash, so a control's path is `std::string(kSettings) + "CloseBtn"`. The
// conversion is needed because two character pointers cannot be added.
constexpr const char* kSettings = "Canvas/SettingPanel/Window/";

class TitleScenario : public ScenarioTest {
 protected:
  // The screen outlives the engine: leave it as a landscape phone for the next test.
  void TearDown() override {
    ScenarioTest::TearDown();
    Screen::SetOrientation(Screen::kLandscapeLeft);
  }
  // Dereferences the live instance, so it may be called only while the title scene is up. Once
  // StartBtn has begun a run, the tests turn to PlayScenesControl instead.
  static TitleSceneControl& Title() { return *TitleSceneControl::Instance; }
  static GameObject* Settings() { return Find("Canvas/SettingPanel"); }
  static float CanvasScale(const char* root) {
    return Find(root)->GetComponent<Canvas>()->scaleFactor();
  }
  /// Every localised text shown holds its label's text in `language`.
  static void ExpectEveryShownTextIn(Language language) {
    std::vector<LanguageBody*> bodies;
    World::Get().FindObjectsOfType(bodies, false);
    // Without a minimum count, a search that found nothing would skip the loop below and pass. A
    // failed ASSERT in this helper leaves only the helper; the calling test goes on.
    ASSERT_GE(bodies.size(), 4u);
    const auto& table = ResControl::instance->dic_languageInfo;
    for (LanguageBody* body : bodies) {
      Text* text = body->GetComponentInChildren<Text>(true);
      ASSERT_TRUE(text) << body->gameObject().Path();
      // The language's number picks the column of the label's row: 0 is Chinese, 1 is English.
      // Both lookups use at(), so a label or column missing from the table throws instead of
      // comparing with a wrong text.
      EXPECT_EQ(text->text, table.at(body->LabelName).at(size_t(language)))
          << body->gameObject().Path();
    }
  }
};

TEST_F(TitleScenario, SettingsReachTheSaveWhenThePanelClosesAndTheNextRunUsesThem) {
  StartTitle();
  Click("Canvas/MainPanel/SettingBtn");
  ASSERT_TRUE(Settings()->activeSelf());
  EXPECT_TRUE(Title().MuteBtnPoint->activeSelf());
  EXPECT_EQ(Title().ProjectionTypeBtnText->text, "透视视角");
  EXPECT_EQ(Title().ProjectionSizeTex->text, "25");
  // The bar holds the size as a fraction of its range. In perspective the range is 15 to 30, so 25
  // sits at 10/15, about 0.667.
  EXPECT_NEAR(Title().ProjectionSizeScrollBar->value, (25.f - 15) / (30 - 15), 1e-5);

  Click(std::string(kSettings) + "Sound/MuteBtn");
  EXPECT_FALSE(Title().MuteBtnPoint->activeSelf());
  EXPECT_TRUE(Title().bgmAB->isPlayling());  // the title music plays on
  Click(std::string(kSettings) + "Camera/ProjectionTypeBtn");
  EXPECT_EQ(Title().ProjectionTypeBtnText->text, "正交视角");
  // The size and its bar switch with the projection, while the panel stays open.
  EXPECT_EQ(Title().ProjectionSizeTex->text, "14");
  // The orthographic range is 10 to 18, so 14 sits at 4/8 = 0.5. A bar still using the perspective
  // range would give another value.
  EXPECT_NEAR(Title().ProjectionSizeScrollBar->value, (14.f - 10) / (18 - 10), 1e-5);
  // The scroll bar now sets the orthographic size, within its own bounds.
  Tap(std::string(kSettings) + "Camera/ProjectionSizeScrollBar", {0.99f, 0.5f});
  // On a plain 10 to 18 scale, 99% along would be 17.92. The test wants exactly 18, in the label
  // and in the stored size alike.
  EXPECT_EQ(Title().ProjectionSizeTex->text, "18");
  EXPECT_FLOAT_EQ(Info().SaveInfo->orthographicSize, 18);
  // Each projection keeps a size of its own: moving the bar in one must leave the other's as it
  // was.
  EXPECT_FLOAT_EQ(Info().SaveInfo->fieldOfView, 25);
  // The clicks so far have changed only the settings in memory. The file must still hold the old
  // values here, which shows that closing the panel is what writes them.
  json before = ReadSave();
  EXPECT_EQ(before["isMute"], false);
  EXPECT_EQ(before["cameraIsOrthographic"], false);

  Click(std::string(kSettings) + "CloseBtn");
  EXPECT_FALSE(Settings()->activeSelf());
  json after = ReadSave();
  EXPECT_EQ(after["isMute"], true);
  EXPECT_EQ(after["cameraIsOrthographic"], true);
  EXPECT_FLOAT_EQ(after["orthographicSize"].get<float>(), 18);
  EXPECT_FLOAT_EQ(after["fieldOfView"].get<float>(), 25);
  Click("Canvas/MainPanel/SettingBtn");
  EXPECT_EQ(Title().ProjectionSizeTex->text, "18");
  EXPECT_NEAR(Title().ProjectionSizeScrollBar->value, 1, 1e-5);
  Click(std::string(kSettings) + "CloseBtn");

  Click("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
  Frames(2);
  Camera* cam = Camera::main();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 18);
  // A muted run still hands out a sound object; the setting shows as the mute flag on its audio
  // source. So the test has to play a real sound and inspect it.
  AudioBoy* sound = PlayScenesControl::Instance->PlayASound({"点击"}, false, true);
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->GetComponent<AudioSource>()->mute);
}

struct SystemLanguages {
  // Used as the case's name by googletest, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* lang;      // LANG
  const char* fallback;  // LANGUAGE, the languages after it
  Language expected;
  const char* start;  // the start button's caption
};

class FirstStartLanguage : public TitleScenario,
                           public ::testing::WithParamInterface<SystemLanguages> {
 protected:
  // Environment variables belong to the whole process and would leak into later tests. Clearing
  // them here also covers a test that ended early on a failed ASSERT.
  void TearDown() override {
    ::unsetenv("LANG");
    ::unsetenv("LANGUAGE");
    TitleScenario::TearDown();
  }
};

TEST_P(FirstStartLanguage, IsTheSystemsPreferredOneTheGameSpeaksAndIsSaved) {
  ::setenv("LANG", GetParam().lang, 1);
  ::setenv("LANGUAGE", GetParam().fallback, 1);
  // The variables have to be set before this call, since the language is chosen while the game
  // starts.
  StartTitle(nullptr);  // no save: a first start
  EXPECT_EQ(Info().SaveInfo->language, GetParam().expected);
  EXPECT_EQ(Find("Canvas/MainPanel/StartBtn/Text")->GetComponent<Text>()->text, GetParam().start);
  // Nothing is changed in the panel; opening and closing it is just the way to get the save
  // written, so that the chosen language can be read back from the file.
  Click("Canvas/MainPanel/SettingBtn");
  Click(std::string(kSettings) + "CloseBtn");
  EXPECT_EQ(ReadSave()["language"], int(GetParam().expected));
}

TEST_F(TitleScenario, AReturningPlayerKeepsTheLanguageOfTheSaveWhateverTheSystemSays) {
  ::setenv("LANG", "en_US.UTF-8", 1);
  // The save says Chinese (0) while the system says English, so the two sources disagree and the
  // result shows which one wins.
  StartTitle({{"language", 0}});
  ::unsetenv("LANG");
  EXPECT_EQ(Info().SaveInfo->language, Language::简体中文);
  EXPECT_EQ(Find("Canvas/MainPanel/StartBtn/Text")->GetComponent<Text>()->text, "开始游戏");
}

// The game speaks only Chinese and English. German is not among them, so `de:en` must move on to
// English, while `C.UTF-8` names no language and ends in Chinese.
INSTANTIATE_TEST_SUITE_P(
    Systems, FirstStartLanguage,
    ::testing::Values(SystemLanguages{"English", "en_US.UTF-8", "", Language::English, "Start"},
                      SystemLanguages{"Chinese", "zh_CN.UTF-8", "", Language::简体中文, "开始游戏"},
                      SystemLanguages{"GermanThenEnglish", "de_DE.UTF-8", "de:en",
                                      Language::English, "Start"},
                      SystemLanguages{"NoneNamed", "C.UTF-8", "", Language::简体中文, "开始游戏"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScenario, OnAKeyboardEscapeClosesAPanelAndEnterStartsAGame) {
  StartTitle();
  auto press = [&](const char* button) {
    // For "Menu" this builds a script that presses at 0 s and releases at 0.02 s. At sixty frames
    // a second the three frames after it last 0.05 s, so the button is up again before the next
    // check.
    Drive(std::string(R"([{"at": 0, "press": ")") + button + R"("}, {"at": 0.02, "release": ")" +
          button + R"("}])");
    Frames(3);
  };
  Click("Canvas/MainPanel/SettingBtn");
  // The two clicks cancel out, leaving the sound on and the focus on this button. Confirm below is
  // then a third press, which is why the save ends up muted.
  Click(std::string(kSettings) + "Sound/MuteBtn");
  Click(std::string(kSettings) + "Sound/MuteBtn");
  press("Confirm");  // presses the panel's focused button: no game starts over an open panel
  EXPECT_TRUE(TitleSceneControl::Instance.IsValid());
  EXPECT_EQ(Engine::Get().System<FocusNavigator>().focused()->gameObject().Path(),
            std::string(kSettings) + "Sound/MuteBtn");
  press("Menu");
  EXPECT_FALSE(Settings()->activeSelf());
  EXPECT_EQ(ReadSave()["isMute"], true);  // closed as by its button: saved
  Click("Canvas/MainPanel/ShopBtn");
  press("Menu");
  EXPECT_FALSE(Find("Canvas/ShopPanel")->activeSelf());
  EXPECT_TRUE(Find("Canvas/MainPanel")->activeSelf());
  // With both panels closed, the same button that toggled the mute now starts a run.
  press("Confirm");
  EXPECT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
}

TEST_F(TitleScenario, ClosingTheSettingsWritesTheSaveEvenWithNothingChanged) {
  StartTitle(json());  // a first start: no file yet
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  Click("Canvas/MainPanel/SettingBtn");
  Click(std::string(kSettings) + "CloseBtn");
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(ReadSave()["Money"], 100);
}

TEST_F(TitleScenario, TheLanguageArrowsWrapRoundAndEveryShownTextFollows) {
  StartTitle();
  Click("Canvas/MainPanel/SettingBtn");
  ExpectEveryShownTextIn(Language::简体中文);
  EXPECT_EQ(Title().LanguageText->text, "简体中文");

  Click(std::string(kSettings) + "Language/NextLanguageBtn");
  ExpectEveryShownTextIn(Language::English);
  EXPECT_EQ(Title().LanguageText->text, "English");
  // The projection and orientation captions depend on the current setting as well as on the
  // language, so they are checked one by one.
  EXPECT_EQ(Title().ProjectionTypeBtnText->text, "Perspective");
  EXPECT_EQ(Title().OrientationBtnText->text, "Landscape");
  EXPECT_EQ(Title().DailyMissionBtnText->text, "Daily mission");
  EXPECT_EQ(Title().MissionTipText->text, Info().GetCurrentMissionDescription());
  EXPECT_EQ(ReadSave()["language"], 0);  // not written before the panel closes

  Click(std::string(kSettings) + "Language/NextLanguageBtn");  // from English wraps round
  ExpectEveryShownTextIn(Language::简体中文);
  EXPECT_EQ(Title().ProjectionTypeBtnText->text, "透视视角");
  // With two languages both arrows wrap: Next goes from 1 to 0, and Previous from 0 back to 1.
  Click(std::string(kSettings) + "Language/PreviousLanguageBtn");  // and back the other way
  ExpectEveryShownTextIn(Language::English);
  Click(std::string(kSettings) + "CloseBtn");
  EXPECT_EQ(ReadSave()["language"], 1);

  // Panels hidden during the change show the new language when they open.
  Click("Canvas/MainPanel/ShopBtn");
  ExpectEveryShownTextIn(Language::English);
  EXPECT_EQ(Title().shopSlots.front()->NameText->text, "Ginger Cat");
}

TEST_F(TitleScenario, TheOrientationButtonTurnsTheScreenAndTheMenuStaysOnIt) {
  StartTitle();
  EXPECT_EQ(Screen::orientation(), Screen::kLandscapeLeft);
  EXPECT_FLOAT_EQ(CanvasScale("Canvas"), 1);
  Click("Canvas/MainPanel/SettingBtn");
  EXPECT_EQ(Title().OrientationBtnText->text, "横屏");
  Click(std::string(kSettings) + "Orientation/OrientationBtn");
  Frames(1);
  EXPECT_TRUE(log.Contains("SwitchOrientation"));
  EXPECT_EQ(Screen::orientation(), Screen::kPortrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(Title().OrientationBtnText->text, "竖屏");
  // Held upright the interface keeps its size: the canvas is the screen, 720 units across.
  EXPECT_FLOAT_EQ(CanvasScale("Canvas"), 1);
  Click(std::string(kSettings) + "CloseBtn");
  EXPECT_EQ(ReadSave()["screenOrientation"], 1);

  // Upright, every control of the main menu is still wholly on the screen.
  for (const char* path :
       {"Canvas/MainPanel/StartBtn", "Canvas/MainPanel/SettingBtn", "Canvas/MainPanel/ShopBtn",
        "Canvas/MainPanel/DailyMissionBtn", "Canvas/Money", "Canvas/MainPanel/Title"}) {
    // The canvas scale is 1 here, so the limits are simply the 720 by 1280 pixels of the turned
    // screen.
    WidgetRect r = Find(path)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.min().x, 0) << path;
    EXPECT_GE(r.min().y, 0) << path;
    EXPECT_LE(r.max().x, 720) << path;
    EXPECT_LE(r.max().y, 1280) << path;
  }

  // The run starts upright too, its canvas at the same scale.
  Click("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
  Frames(2);
  EXPECT_EQ(Screen::orientation(), Screen::kPortrait);
  EXPECT_FLOAT_EQ(CanvasScale("Canvas"), 1);
}

TEST_F(TitleScenario, TheBestScoreShowsUnderTheMoneyInTheChosenLanguage) {
  // The second decimal tells rounding from cutting off: 123.46 must show as 123.5, not 123.4.
  StartTitle({{"bestScore", 123.46}});
  // The pointer is kept across the language change, so the last check proves that this same widget
  // gets the new text.
  Text* best = Find("Canvas/MainPanel/BestScore/Text")->GetComponent<Text>();
  EXPECT_EQ(best->text, "最高 123.5m");
  WidgetRect money = Find("Canvas/Money")->GetComponent<RectTransform>()->ScreenRect();
  WidgetRect shown =
      Find("Canvas/MainPanel/BestScore")->GetComponent<RectTransform>()->ScreenRect();
  // Screen y grows upwards, so "under" means that the score's top edge is no higher than the
  // money's bottom edge.
  EXPECT_LE(shown.max().y, money.min().y) << "it should sit under the money";
  EXPECT_NEAR(shown.max().x, money.max().x, 1);
  Click("Canvas/MainPanel/SettingBtn");
  Click(std::string(kSettings) + "Language/NextLanguageBtn");
  EXPECT_EQ(best->text, "Best 123.5m");
}

// The white logo over the living backdrop: a white car passing behind must not swallow it.
TEST_F(TitleScenario, TheLogoStandsOnADarkPlateWideEnoughForItsTextInBothLanguages) {
  StartTitle();
  // Relative luminance of an sRGB colour, as contrast ratios are reckoned.
  auto luminance = [](glm::vec3 c) {
    // The power part of the sRGB curve serves for every value. Black gives about 0.0008 instead of
    // 0, which hardly counts beside the 0.05 added to each side of the contrast.
    c = glm::pow((c + 0.055f) / 1.055f, glm::vec3(2.4f));
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  };
  for (int language = 0; language < 2; ++language) {
    if (language == 1) {
      Click("Canvas/MainPanel/SettingBtn");
      Click(std::string(kSettings) + "Language/NextLanguageBtn");
      Click(std::string(kSettings) + "CloseBtn");
    }
    GameObject* plate = Find("Canvas/MainPanel/TitlePlate");
    ASSERT_TRUE(plate && plate->activeInHierarchy());
    Text* title = Find("Canvas/MainPanel/Title")->GetComponent<Text>();
    SCOPED_TRACE(title->text);
    WidgetRect back = plate->GetComponent<RectTransform>()->ScreenRect();
    WidgetRect text = title->GetComponent<RectTransform>()->ScreenRect();
    float scale = Find("Canvas")->GetComponent<Canvas>()->scaleFactor();
    // PreferredWidth is in canvas units and the plate's rectangle in screen pixels, hence the
    // scale.
    EXPECT_GE(back.size.x, title->PreferredWidth() * scale) << "the text runs off its plate";
    EXPECT_NEAR(back.center().x, text.center().x, 1);
    // Over a white car the plate still leaves the white text a readable contrast.
    glm::vec4 c = plate->GetComponent<Image>()->color;
    // Blends the plate over pure white, the worst backdrop for white text. A black plate at alpha
    // 0.5 gives grey 0.5, luminance about 0.21 and contrast 1.05 / 0.26, about 4. At alpha 0.4 the
    // contrast falls to about 2.85 and the check fails.
    float under = luminance(glm::vec3(c) * c.a + glm::vec3(1 - c.a));
    float contrast = (luminance(glm::vec3(title->color)) + 0.05f) / (under + 0.05f);
    EXPECT_GE(contrast, 3) << "white on the plate over white";
  }
}

struct TitleScreen {
  const char* name;
  int width, height;
};

class TitleOnScreen : public TitleScenario, public ::testing::WithParamInterface<TitleScreen> {
 protected:
  void TearDown() override {
    TitleScenario::TearDown();
    // The size comes last because the base class turns the screen back to landscape, and a turn
    // changes width and height too.
    Screen::SetSize(1280, 720);
  }
  static void ExpectWhollyOnScreen(const char* path) {
    GameObject* o = Find(path);
    // A missing object ends only this helper, so the caller still checks its remaining paths.
    ASSERT_TRUE(o) << path;
    WidgetRect r = o->GetComponent<RectTransform>()->ScreenRect();
    // Half a pixel of slack on every side allows for fractional edges where the canvas is scaled
    // to the window.
    EXPECT_GE(r.min().x, -0.5f) << path;
    EXPECT_GE(r.min().y, -0.5f) << path;
    EXPECT_LE(r.max().x, Screen::width() + 0.5f) << path;
    EXPECT_LE(r.max().y, Screen::height() + 0.5f) << path;
  }
};

TEST_P(TitleOnScreen, EveryPanelAndControlIsWhollyOnTheScreen) {
  const TitleScreen s = GetParam();
  bool portrait = s.height > s.width;
  // The saved orientation has to match the window's shape, so that the title starts the right way
  // up. The exact size is set only afterwards, and the frames that follow let the layout adapt
  // before anything is measured.
  StartTitle({{"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft}});
  Screen::SetSize(s.width, s.height);
  Frames(2);
  for (const char* path : {"Canvas/MainPanel/StartBtn", "Canvas/MainPanel/SettingBtn",
                           "Canvas/MainPanel/ShopBtn", "Canvas/MainPanel/DailyMissionBtn",
                           "Canvas/Money", "Canvas/MainPanel/BestScore", "Canvas/MainPanel/Title"})
    ExpectWhollyOnScreen(path);
  Click("Canvas/MainPanel/SettingBtn");
  ExpectWhollyOnScreen("Canvas/SettingPanel/Window");
  Click(std::string(kSettings) + "CloseBtn");
  Click("Canvas/MainPanel/ShopBtn");
  ExpectWhollyOnScreen("Canvas/ShopPanel");
  EXPECT_FALSE(Find("Canvas/MainPanel/BestScore")->activeInHierarchy()) << "over the shop's tabs";
}

// The desktop's own upright window on a 720-high screen is 405 wide.
INSTANTIATE_TEST_SUITE_P(Screens, TitleOnScreen,
                         ::testing::Values(TitleScreen{"Landscape", 1280, 720},
                                           TitleScreen{"Portrait9x16", 720, 1280},
                                           TitleScreen{"Portrait9x19_5", 720, 1560},
                                           TitleScreen{"NarrowUprightWindow", 405, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test

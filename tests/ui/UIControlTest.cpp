// The in-play interface over the real play scene: the death screen and what it records, the
// pause menu, the projection settings, the tutorial pages, the status bars and the buttons'
// places by orientation.
#include "flow/PlayFixture.h"
#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "run/RoundControl.h"

namespace lc::test {
namespace {

// Drives the interface of a running play scene through its public methods and fields, then checks
// the widgets, the camera and the save file. Each test writes its save first, or none for a first
// game, because StartPlay brings the scene up on what is stored. Time moves only through Step, so
// delays are counted in steps of a sixtieth of a second.
class UIControlTest : public PlayTest {
 protected:
  std::string Speech() const { return ui->ScoreText->text; }
  static float Width(const Ref<Image>& bar) {
    return bar->GetComponent<RectTransform>()->sizeDelta.x;
  }
};

TEST_F(UIControlTest, TheDeathScreenOpensAfter1500msRecordsTheRunAndSaves) {
  struct Case {
    float best;
    const char* speech;
  } cases[] = {
      {10, "饿死了\n<color=#FFDF39>你前进了42.5米\n新记录！</color>"},
      {100, "饿死了\n<color=#FFDF39>你前进了42.5米</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    // Each case needs a fresh engine and save. The fixture has already run SetUp once and will run
    // TearDown after the body, so tearing down first keeps the calls paired.
    TearDown();
    SetUp();
    WriteVeteranSave({{"bestScore", c.best}});
    StartPlay();
    // 42.5 beats a best of 10, which adds the record line and saves 42.5; against 100 the line is
    // absent and 100 stays.
    RoundControl::Instance->playScore = 42.5f;
    psc->GameOver("饿死");
    Step(88);  // 1.47 s
    EXPECT_FALSE(ui->ResultList->activeSelf());
    // Still the count from before this run: the death is not written to the save until the result
    // screen opens.
    EXPECT_EQ(ReadSave()["playTimes"], 3);
    // 88 + 4 = 92 steps, about 1.53 s, just past the 1.5 s delay.
    Step(4);
    EXPECT_TRUE(ui->ResultList->activeSelf());
    EXPECT_TRUE(ui->MenuMask->activeSelf());
    EXPECT_FALSE(ui->WenJuan->activeSelf());
    json save = ReadSave();
    EXPECT_EQ(save["playTimes"], 4);
    EXPECT_FLOAT_EQ(save["bestScore"].get<float>(), std::max(c.best, 42.5f));
    EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(MissionType::累积前进), 42.5f);
    // The speech is typed: it only grows, and markup never shows half-written.
    std::string last;
    // Allows six seconds of typing and stops early once the text is complete; if time runs out,
    // the comparison after the loop fails.
    for (int i = 0; i < 60 * 6 && Speech() != c.speech; ++i) {
      Step();
      std::string now = Speech();
      EXPECT_EQ(now.compare(0, last.size(), last), 0) << now;
      // Equal counts of opening and closing brackets mean a colour tag went in whole, not letter
      // by letter.
      EXPECT_EQ(std::count(now.begin(), now.end(), '<'), std::count(now.begin(), now.end(), '>'));
      last = now;
    }
    EXPECT_EQ(Speech(), c.speech);
  }
}

TEST_F(UIControlTest, ThePauseMenuStopsGameTimeUntilItIsClosed) {
  WriteVeteranSave();
  StartPlay();
  ui->ShowMenu();
  EXPECT_EQ(Time::Get().timeScale, 0);
  EXPECT_TRUE(ui->MenuList->activeSelf());
  EXPECT_TRUE(ui->MenuMask->activeSelf());
  double t = Time::Get().time;
  // Frames still run here, but with a time scale of 0 they add nothing, so exact equality is
  // right.
  Step(30);
  EXPECT_EQ(Time::Get().time, t);
  ui->CloseMenu();
  EXPECT_EQ(Time::Get().timeScale, 1);
  EXPECT_FALSE(ui->MenuList->activeSelf());
  EXPECT_FALSE(ui->MenuMask->activeSelf());
}

TEST_F(UIControlTest, ProjectionSettingsSwitchAndSizeTheCameraAndTheRecord) {
  WriteVeteranSave();
  StartPlay();
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  SaveInfo& save = *Info().SaveInfo;
  // Counts slider notifications, to show that changing projection places the handle silently. A
  // notification there would count as a drag and could write a size back.
  int notified = 0;
  ui->CameraSizeSlider->onValueChanged.AddListener([&](float) { ++notified; });
  ui->ShowMenu();
  EXPECT_EQ(ui->ChangeProjectionBtnText->text, "透视视角");
  EXPECT_EQ(ui->CameraSizeText->text, "25.0");
  // The field of view runs from 15 to 30, so 25 puts the handle at 10/15, about 0.67.
  EXPECT_NEAR(ui->CameraSizeSlider->value, (25 - 15) / 15.0f, 1e-5);

  ui->ChangeProjectionBtn();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_TRUE(save.cameraIsOrthographic);
  EXPECT_EQ(ui->ChangeProjectionBtnText->text, "正交视角");
  EXPECT_EQ(ui->CameraSizeText->text, "14.0");
  // The orthographic size runs from 10 to 18, so 14 puts the handle at the middle, 0.5.
  EXPECT_NEAR(ui->CameraSizeSlider->value, (14 - 10) / 8.0f, 1e-5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 14);  // switching moves the slider, not the size
  EXPECT_EQ(notified, 0);

  // SetValue does notify: 10 + 0.25 * 8 = 12 reaches the camera, the save and the label.
  ui->CameraSizeSlider->SetValue(0.25f);  // as a drag would
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
  EXPECT_FLOAT_EQ(save.orthographicSize, 12);
  EXPECT_EQ(ui->CameraSizeText->text, "12.0");

  ui->ChangeProjectionBtn();
  EXPECT_FALSE(cam->orthographic);
  // The argument is a fraction of the current projection's range: 15 + 1 * 15 = 30. The
  // orthographic size keeps its own 12.
  ui->SetCameraSize(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
  EXPECT_FLOAT_EQ(save.fieldOfView, 30);
  EXPECT_FLOAT_EQ(save.orthographicSize, 12);
}

TEST_F(UIControlTest, TutorialPagesShowOnlyTheButtonsThatLeadSomewhere) {
  StartPlay();  // no save: the first game
  GameObject& pages = *ui->TutorialPageContent;
  int count = static_cast<int>(pages.children().size());
  // Three pages are the least that give a first, a middle and a last one.
  ASSERT_GE(count, 3);
  for (int page = 0; page < count; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(ui->TutorialNum, page);
    for (int i = 0; i < count; ++i) EXPECT_EQ(pages.children()[i]->activeSelf(), i == page);
    bool last = page == count - 1;
    EXPECT_EQ(ui->NextTutorialPageBtn->activeSelf(), !last);
    EXPECT_EQ(ui->PreviousTutorialPageBtn->activeSelf(), page > 0);
    EXPECT_EQ(ui->CloseTutorialPanelBtn->activeSelf(), last);
    if (!last) ui->ClickTutorialNextBtn(true);
  }
  // The loop ends on the last page, so one step back lands on count - 2.
  ui->ClickTutorialNextBtn(false);
  EXPECT_EQ(ui->TutorialNum, count - 2);
}

TEST_F(UIControlTest, StatusBarsAreEightUnitsAPointWithIconsOnlyForWhatIsThere) {
  WriteVeteranSave();
  StartPlay();
  // The bar is 60 * 8 = 480 wide and filled to 30 / 60 = 0.5; the 40 gives 40 * 8 = 320.
  ui->FreshStatusSlider(60, 0, 30, 40, 0);
  EXPECT_FLOAT_EQ(Width(ui->PowerSlider), 480);
  EXPECT_FLOAT_EQ(Width(ui->HungrySlider), 320);
  EXPECT_FLOAT_EQ(ui->PowerSliderFill->fillAmount, 0.5f);
  EXPECT_FALSE(ui->ExtraPowerIcon->activeSelf());
  EXPECT_FALSE(ui->ColdIcon->activeSelf());
  glm::vec3 bar = ui->PowerSlider->transform().position();
  glm::vec3 icon = ui->PowerIcon->transform().position();
  float scale = ui->PowerSlider->transform().lossyScale().x;
  // The icon sits half the bar's width, 480 / 2 = 240, to the right and 60 up. Positions are in
  // world space, so these canvas units are multiplied by the bar's scale.
  EXPECT_NEAR(icon.x, bar.x + 240 * scale, 1e-3);
  EXPECT_NEAR(icon.y, bar.y + 60 * scale, 1e-3);

  // With a zero maximum the fill must be 0; a plain 0 / 0 would give NaN and fail the comparison.
  ui->FreshStatusSlider(0, 0.5f, 0, 100, 0);  // starved, some extra power left
  EXPECT_FLOAT_EQ(Width(ui->PowerSlider), 0);
  EXPECT_FLOAT_EQ(ui->PowerSliderFill->fillAmount, 0);
  EXPECT_FLOAT_EQ(ui->ExtraPowerSliderFill->fillAmount, 0.5f);
  EXPECT_TRUE(ui->ExtraPowerIcon->activeSelf());
}

TEST_F(UIControlTest, TheRunAndHissButtonsSitWhereTheOrientationWantsThem) {
  struct Case {
    int orientation;
    glm::vec2 run, hiss;
  } cases[] = {{Screen::kLandscapeLeft, {-390, 160}, {-203, 380}},
               {Screen::kPortrait, {-250, 160}, {-63, 380}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    TearDown();
    SetUp();
    WriteVeteranSave({{"screenOrientation", c.orientation}});
    // The orientation is set both in the save and on the screen before the scene starts, since the
    // places are read straight after. Upright, both buttons move 140 to the right, as -390 becomes
    // -250, and keep their heights.
    Screen::SetOrientation(c.orientation);
    StartPlay();
    EXPECT_EQ(ui->AcclerationBtn->GetComponent<RectTransform>()->anchoredPosition, c.run);
    EXPECT_EQ(ui->HaQiBtn->GetComponent<RectTransform>()->anchoredPosition, c.hiss);
  }
}

TEST_F(UIControlTest, ASecondInterfaceTakesItselfAwayAndTheFirstStays) {
  WriteVeteranSave();
  StartPlay();
  GameObject& extra = GameObject::Create("Extra");
  UIControl& second = extra.AddComponent<UIControl>();
  // Taken before Init so that it can still be asked once the object is gone; `extra` and `second`
  // must not be used after the Step.
  Ref<GameObject> extraRef(extra);
  second.Init();
  Step();
  EXPECT_FALSE(extraRef.IsValid());
  EXPECT_EQ(UIControl::instance.Get(), ui);
}

}  // namespace
}  // namespace lc::test

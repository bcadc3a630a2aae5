// The play scene's controller over the real scene: the start of a run (saved projection,
// tutorial on the first game), pausing, restarting by reloading, and the sound shortcuts.
#include <algorithm>

#include "cat/CatControl.h"
#include "flow/PlayFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Joystick.h"
#include "resources/AudioBoy.h"
#include "roles/CatPanel.h"
#include "roles/CatScene.h"
#include "roles/SceneSounds.h"
#include "run/RoundControl.h"

namespace lc::test {
namespace {

using PlayScenesControlTest = PlayTest;

// The reference to the first controller is taken before the restart, so the test can tell old from
// new twice: as the value the wait compares against, and as proof that the old scene was really
// destroyed and not just hidden.
TEST_F(PlayScenesControlTest, RestartFromThePausedMenuReloadsTheSceneAtTimeScaleOne) {
  WriteVeteranSave();
  StartPlay();
  Ref<PlayScenesControl> first(psc);
  ui->ShowMenu();
  EXPECT_EQ(Time::Get().timeScale, 0);
  ui->RestartGame();
  // StepUntil tests its condition before stepping a frame, when Instance can still be the old
  // controller. Waiting for a valid Instance alone could therefore end at once, so it must also
  // differ from the first.
  ASSERT_TRUE(StepUntil([&] {
    return PlayScenesControl::Instance.IsValid() && PlayScenesControl::Instance != first;
  }));
  EXPECT_FALSE(first.IsValid());  // the old scene is gone with its controller
  // The new scene's controller and interface answer for the run and the cat, and the new cat
  // steers with the new scene's stick.
  PlayScenesControl* now = PlayScenesControl::Instance.Get();
  EXPECT_EQ(SceneSounds::Current(), now);
  EXPECT_EQ(CatScene::Current(), now);
  EXPECT_EQ(RunInterface::Current(), UIControl::instance.Get());
  EXPECT_EQ(CatPanel::Current(), UIControl::instance.Get());
  ASSERT_TRUE(StepUntil([&] { return now->RC && now->RC->Cat; }));
  auto* cat = dynamic_cast<CatControl*>(now->RC->Cat.Get());
  ASSERT_TRUE(cat && now->MoveStick);
  EXPECT_EQ(cat->MoveStick.Get(), now->MoveStick.Get());
  EXPECT_EQ(Time::Get().timeScale, 1);
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Play");
  // The fixture's capture runs from before the engine starts, so it holds one line from StartPlay
  // and one from the restart. A third would mean the scene was set up twice for one load.
  EXPECT_EQ(log.Count("PSC init"), 2);
  // The new run plays: game time moves again.
  double before = Time::Get().time;
  Step(10);
  EXPECT_GT(Time::Get().time, before);
}

TEST_F(PlayScenesControlTest, OnlyTheFirstGameEverOpensTheTutorialAndPausesTime) {
  struct Case {
    int playTimes;
    bool tutorial;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playTimes);
    // Each case needs its own save in place before the boot, so the engine that the framework's
    // SetUp started is closed and a new one opened over a fresh folder. The framework's closing
    // TearDown then ends the last case's engine.
    TearDown();
    SetUp();
    // WriteVeteranSave would force playTimes to 3 and hide the case under test, so the plain
    // writer is used here.
    WriteSave({{"playTimes", c.playTimes}});
    StartPlay();
    EXPECT_EQ(ui->TutorialPanel->activeSelf(), c.tutorial);
    EXPECT_EQ(Time::Get().timeScale, c.tutorial ? 0 : 1);
    if (c.tutorial) {
      ui->CloseTutorialPanel();
      EXPECT_EQ(Time::Get().timeScale, 1);
      EXPECT_FALSE(ui->TutorialPanel->activeSelf());
    }
  }
}

TEST_F(PlayScenesControlTest, TheSavedProjectionIsAppliedAtLoadAndTheOtherSettingLeftAlone) {
  struct Case {
    bool ortho;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ortho);
    TearDown();
    SetUp();
    // Both sizes are saved in both cases, though only the one belonging to the saved projection
    // may reach the camera. With ortho true the camera takes 11.5 and keeps the scene's own field
    // of view; with false it takes 21.5 and keeps the scene's size.
    WriteVeteranSave(
        {{"cameraIsOrthographic", c.ortho}, {"orthographicSize", 11.5}, {"fieldOfView", 21.5}});
    StartPlay();
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->orthographic, c.ortho);
    if (c.ortho) {
      EXPECT_FLOAT_EQ(cam->orthographicSize, 11.5f);
      EXPECT_NE(cam->fieldOfView, 21.5f);
    } else {
      EXPECT_FLOAT_EQ(cam->fieldOfView, 21.5f);
      EXPECT_NE(cam->orthographicSize, 11.5f);
    }
  }
}

TEST_F(PlayScenesControlTest, EachPickUpKindGetsItsClipListPreparedButNotStarted) {
  WriteVeteranSave();
  StartPlay();
  using L = std::vector<std::string>;
  const L pop{"POP 03", "POP 04", "POP 05"};
  struct Case {
    ItemType type;
    L clips;
  } cases[] = {
      {ItemType::金币, {"爆金币"}},
      {ItemType::蜂蜜水, {"咪噜卡尖"}},
      {ItemType::南北绿豆, {"曼波↑", "曼波（可爱"}},
      {ItemType::灵感菇, {"灵感菇无人声切片"}},
      {ItemType::王中王火腿肠, {"拾取高级1"}},
      {ItemType::电热毯, {"拾取高级1"}},
      {ItemType::耄爬架, {"拾取高级1"}},
      {ItemType::西瓜皮, {"wow"}},
      {ItemType::大便, {"鼠鼠窜稀"}},
      {ItemType::零食袋, {"大人放屁声"}},
      {ItemType::小鱼干, pop},
      {ItemType::猫罐头, pop},
      {ItemType::叮咚鸡, pop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemTypeName(c.type));
    // The player comes back with its list filled but silent, and the caller starts it. That is why
    // the list and the silence are checked before Play, and the chosen clip after it.
    AudioBoy* boy = psc->PlayPickUpItemSound(c.type);
    ASSERT_TRUE(boy);
    EXPECT_EQ(boy->PlayList, c.clips);
    EXPECT_TRUE(boy->ReycleOnEnd);
    EXPECT_FALSE(boy->isPlayling());
    // Started, it plays one clip of its list, and every named clip exists.
    boy->Play();
    ASSERT_TRUE(boy->AS->clip) << "a clip of the list is missing";
    EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), boy->AS->clip->name()), c.clips.end());
  }
}

TEST_F(PlayScenesControlTest, PlayScenePlayersFollowTheMuteSetting) {
  for (bool mute : {true, false}) {
    SCOPED_TRACE(mute);
    TearDown();
    SetUp();
    WriteVeteranSave({{"isMute", mute}});
    StartPlay();
    AudioBoy* knock = psc->PlayCarKnockSound({0, 0, 0});
    ASSERT_TRUE(knock);
    // Mute must not stop the sound from running: the knock plays in both cases and only the
    // source's mute flag differs.
    EXPECT_TRUE(knock->isPlayling());
    EXPECT_EQ(knock->AS->mute, mute);
    std::vector<std::string> expected{"车撞1", "车撞2"};
    EXPECT_EQ(knock->PlayList, expected);
  }
}

TEST_F(PlayScenesControlTest, TheCatLaughsOneSecondOfGameTimeLaterAndNotWhilePaused) {
  WriteVeteranSave();
  StartPlay();
  auto laughing = [] {
    for (auto& ref : ResControl::instance->abList)
      if (AudioBoy* b = ref.Get();
          b && b->isPlayling() && b->AS->clip && b->AS->clip->name() == "帝皇私人笑声")
        return true;
    return false;
  };
  // Two calls in the same frame must give two separate laughs; the second neither replaces nor
  // cancels the first.
  psc->PlayCatHaha();
  psc->PlayCatHaha();
  psc->PauseGame();
  // 120 frames are two seconds, twice the delay, so a timer that ignored the pause would have
  // fired by now. After the pause 50 frames make 0.83 s, still too early, and 15 more make 1.08 s,
  // just past the second.
  Step(120);
  EXPECT_FALSE(laughing());
  psc->ContinueGame();
  Step(50);
  EXPECT_FALSE(laughing());
  Step(15);
  EXPECT_TRUE(laughing());
  int players = 0;
  for (auto& ref : ResControl::instance->abList)
    if (AudioBoy* b = ref.Get(); b && b->isPlayling() && b->AS->clip->name() == "帝皇私人笑声")
      ++players;
  EXPECT_EQ(players, 2);  // each laugh plays
}

}  // namespace
}  // namespace lc::test

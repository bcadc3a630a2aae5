// Loading the play scene, leaving it for the title and ending the game, in the assembled game:
// the load frame lays one block of the stream, and neither going back to the title nor a normal
// exit gives back to the pools an object that is no longer handed out.
#include "lanes/Car.h"
#include "lanes/LineBase.h"
#include "platform/core/World.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using SceneSwitchScenario = ScenarioTest;

constexpr const char* kNotHandedOut = "要存激活池移除的对象不存在：";

TEST_F(SceneSwitchScenario, ThePlaySceneLoadFrameLaysOneBlockAndTheNextFrameTheNext) {
  WriteVeteranSave();
  BootToTitle();
  // Right after the scene woke, the run has laid its start and the distance task one block.
  size_t lanesAtLoad = 0;
  size_t listener = SceneManager::Get().AddLoadedListener([&](Scene&) {
    if (RoundControl* rc = RoundControl::Instance.Get()) lanesAtLoad = rc->lines.size();
  });
  ResControl::instance->GoPlayScene();
  Frames(1);
  SceneManager::Get().RemoveLoadedListener(listener);
  RoundControl* rc = RoundControl::Instance.Get();
  ASSERT_TRUE(rc);
  ASSERT_GT(lanesAtLoad, 6u);
  EXPECT_EQ(rc->lines.size(), lanesAtLoad) << "a second block in the load frame";
  // The stream still needs more than one block ahead of the cat: the next frame adds one.
  ASSERT_GT(rc->PlayerForwardDistance, rc->CurrentBoradDistance);
  Frames(1);
  EXPECT_GT(rc->lines.size(), lanesAtLoad);
}

TEST_F(SceneSwitchScenario, BackToTheTitleWhileCarsReachTheEndOfTheirDriveLeavesThePoolsQuiet) {
  StartRun();
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(60, [&] { return !Cat()->isAlive; })) << "the cat never died";
  Hold(0, 0);
  GameObject* menuBtn = nullptr;
  ASSERT_TRUE(SecondsUntil(3, [&] {
    menuBtn = ui->ResultList.Get();
    return menuBtn && menuBtn->activeInHierarchy();
  })) << "no death screen";
  // Every car on the road ends its drive at its next step, in the frame the button is pressed.
  std::vector<Car*> cars;
  World::Get().FindObjectsOfType(cars);
  ASSERT_FALSE(cars.empty());
  for (Car* car : cars) car->Timer = 0;
  log.Clear();
  Drive(R"([{"at": 0, "click": "Canvas/ResultList/MenuBtn"}])");
  Frames(3);
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Title");
  EXPECT_EQ(log.Count(kNotHandedOut), 0);
}

TEST_F(SceneSwitchScenario, AnExitAfterAChickensCluckHasEndedLeavesThePoolsQuiet) {
  StartRun();
  // On a start lane as a lane would bear it, away from the idle cat.
  GameObject* chicken = Place("叮咚鸡", {6, 0.5f, -2.5f});
  ASSERT_TRUE(chicken);
  chicken->SetParent(&RoundControl::Instance->lines.front()->gameObject(), true);
  Seconds(12);  // several clucks, each given back by itself when it ends
  ASSERT_TRUE(chicken->activeInHierarchy());
  log.Clear();
  Engine::Get().Shutdown();
  EXPECT_EQ(log.Count(kNotHandedOut), 0);
}

}  // namespace
}  // namespace lc::test

// Steering, speeds, running and its power, hunger, regain, the dash and solid blocks.
#include "cat/CameraFollow.h"
#include "cat/CatFixture.h"

namespace lc::test {
namespace {

using CatMovementTest = CatFixture;
constexpr float kDt = 1.0f / 60.0f;

TEST_F(CatMovementTest, EverySkinOfTheCatalogueIsMadeFromItsTemplateWithoutErrors) {
  for (const char* name : {"Cat000", "Cat001", "Cat002", "Cat003", "Cat_MaoDie"}) {
    CatControl& cat = MakeCat(name, {0, 0.8f, 0});
    EXPECT_TRUE(cat.isAlive) << name;
    EXPECT_TRUE(cat.TriggerInfo && cat.ClimbInfoSender && cat.JiPos && cat.myBody) << name;
    lc::GameObject::Destroy(cat.gameObject());
    Step();
  }
  for (const LogLine& line : log.lines())
    if (line.text.find("Sprites") == std::string::npos) {  // the fixture loads no sprites
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(CatMovementTest, TheCatStandsOnTheGroundAndWalksWhereTheStickPoints) {
  CatControl& cat = MakeCat();
  Step(30);
  const glm::vec3 start = cat.transform().position();
  EXPECT_NEAR(start.y, 0.8f, 0.05f);
  scene->stick = {0, 1};
  Step(60);
  const glm::vec3 moved = cat.transform().position() - start;
  EXPECT_NEAR(moved.z, cat.moveSpeed * 1.0f, 0.6f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
  EXPECT_GT(glm::dot(cat.transform().forward(), glm::vec3(0, 0, 1)), 0.99f);
}

TEST_F(CatMovementTest, ACatBornAtTheStartHeightLandsWithinASecond) {
  // Steering replaces the velocity every frame, so only a heavy pull brings the cat down soon.
  CatControl& cat = MakeCat("Cat000", {0, 2, 5});
  Step(60);
  EXPECT_NEAR(cat.transform().position().y, 0.8f, 0.05f);
}

TEST_F(CatMovementTest, TheStickAngleOfTheCameraTurnsTheStickCounterClockwise) {
  lc::GameObject& cam = lc::GameObject::Create("Camera");
  CameraFollow& follow = cam.AddComponent<CameraFollow>();
  CameraFollow::instance = &follow;
  follow.StickFixedAngle = 90;
  CatControl& cat = MakeCat();
  scene->stick = {1, 0};  // right on the stick: +Z once turned a quarter counter-clockwise
  Step(40);
  EXPECT_GT(cat.moveDirect.z, 0.99f);
  EXPECT_GT(cat.transform().position().z, 1.0f);
}

TEST_F(CatMovementTest, ReleasingTheStickOnLandStopsTheCatDeadEveryFrame) {
  CatControl& cat = MakeCat();
  scene->stick = {1, 0};
  Step(20);
  scene->stick = {0, 0};
  cat.rb->SetVelocity({3, 2, 3});
  Step();
  EXPECT_EQ(cat.rb->velocity(), glm::vec3(0));
  const glm::vec3 p = cat.transform().position();
  Step(20);
  EXPECT_NEAR(glm::length(cat.transform().position() - p), 0, 0.02f);
}

TEST_F(CatMovementTest, AConfusedCatPushedRightMovesLeft) {
  CatControl& cat = MakeCat();
  cat.GetInConfuse();
  scene->stick = {1, 0};
  Step(40);
  EXPECT_LT(cat.transform().position().x, -1.0f);
}

TEST_F(CatMovementTest, RunningIsFasterAndSpendsPowerThenExtraPower) {
  CatControl& cat = MakeCat();
  cat.power = 1;
  cat.extraPower = 10;
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);
  Step();  // the first moving frame runs at the speed of the last one
  Step();
  EXPECT_TRUE(cat.IsAcclerate());
  EXPECT_FLOAT_EQ(cat.currentSpeed(), cat.accelateSpeed);
  Step(10);
  // 12 frames of running cost 12 x PowerCostInRun / 60; power went first.
  EXPECT_FLOAT_EQ(cat.power, 0);
  EXPECT_NEAR(cat.extraPower, 11 - 12 * cat.PowerCostInRun * kDt, 1e-3f);
  // Armed by the frame's update, then counted down once by the regain routine after it.
  EXPECT_NEAR(cat.PowerRegainDelayTimer, cat.PowerRegainDelay - kDt, 1e-5f);
}

TEST_F(CatMovementTest, TooLittlePowerForOneFrameOfRunningGivesWalkingAndCostsNothing) {
  CatControl& cat = MakeCat();
  const float below = cat.PowerCostInRun * kDt * 0.5f;
  cat.power = below;
  cat.extraPower = 0;
  cat.PowerRegainSpeed = 0;
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);
  Step(5);
  EXPECT_FALSE(cat.IsAcclerate());
  EXPECT_FLOAT_EQ(cat.currentSpeed(), cat.moveSpeed);
  EXPECT_FLOAT_EQ(cat.power, below);
}

TEST_F(CatMovementTest, HungerGrowsFasterWhileRunningAndStillAfterTheStickIsReleased) {
  CatControl& cat = MakeCat();
  cat.currentHungry = 0;
  Step(60);
  EXPECT_NEAR(cat.currentHungry, 60 * kDt * cat.HungryGain, 1e-3f);
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);
  Step(2);
  scene->stick = {0, 0};  // acclerate stays set while the cat stands
  cat.currentHungry = 0;
  Step(60);
  EXPECT_TRUE(cat.IsAcclerate());
  EXPECT_NEAR(cat.currentHungry, 60 * kDt * (cat.HungryGain + cat.HungryGainInDash), 1e-3f);
  EXPECT_NEAR(cat.GetMaxPower(), 100 - cat.currentHungry, 1e-4f);
  EXPECT_NEAR(panel->lastHungry, cat.currentHungry, 1e-4f);
}

TEST_F(CatMovementTest, PowerComesBackOnlyAfterTheRegainDelay) {
  CatControl& cat = MakeCat();
  cat.HungryGain = 0;
  cat.HungryGainInDash = 0;
  cat.PowerRegainSpeed = 5;
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);
  Step(30);
  cat.ClickAcclerate(false);
  Step();
  const float spent = cat.power;
  ASSERT_LT(spent, 95);
  const int delayFrames = static_cast<int>(cat.PowerRegainDelay * 60);
  Step(delayFrames - 5);
  EXPECT_FLOAT_EQ(cat.power, spent);
  Step(10 + 30);
  EXPECT_NEAR(cat.power, spent + cat.PowerRegainSpeed * 35 * kDt, cat.PowerRegainSpeed * 2 * kDt);
  EXPECT_LE(cat.power, cat.GetMaxPower());
}

TEST_F(CatMovementTest, RunningDryArmsTheLongerRunOutDelay) {
  CatControl& cat = MakeCat();
  cat.power = cat.PowerCostInRun * kDt * 2.5f;  // two and a half frames of running
  cat.extraPower = 0;
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);
  Step(4);
  EXPECT_FLOAT_EQ(cat.power, cat.PowerCostInRun * kDt * 0.5f);
  cat.CostPower(1);  // nothing left at all
  cat.SetPowerRegainDelay();
  EXPECT_FLOAT_EQ(cat.PowerRegainDelayTimer, cat.PowerRunOutDelay);
}

struct SpeedCase {
  bool run, lvDou, shit, fly;
  float speed;  // <0: the template's walk (-1) or run (-2) speed
};

TEST_F(CatMovementTest, TheSpeedTableTakesTheFirstMatchingRow) {
  CatControl& cat = MakeCat();
  const SpeedCase cases[] = {
      {true, true, true, false, 27},    {true, false, true, false, 18},
      {true, false, false, true, -2},   {false, false, false, true, 18},
      {false, true, true, false, 15},   {false, false, true, false, 6},
      {false, false, false, false, -1},
  };
  for (const SpeedCase& c : cases) {
    cat.acclerate = c.run;
    cat.eatLvDou = c.lvDou;
    cat.InShit = c.shit;
    cat.InFly = c.fly;
    const float want = c.speed == -1 ? cat.moveSpeed : c.speed == -2 ? cat.accelateSpeed : c.speed;
    EXPECT_FLOAT_EQ(cat.currentSpeed(), want) << c.run << c.lvDou << c.shit << c.fly;
  }
}

TEST_F(CatMovementTest, PowerAndHungerArithmeticKeepsTheirBounds) {
  CatControl& cat = MakeCat();
  // Spend: power first, then extra power; too much empties both and fails.
  cat.power = 3, cat.extraPower = 10;
  EXPECT_TRUE(cat.CostPower(2));
  EXPECT_FLOAT_EQ(cat.power, 1);
  EXPECT_TRUE(cat.CostPower(5));
  EXPECT_FLOAT_EQ(cat.power, 0);
  EXPECT_FLOAT_EQ(cat.extraPower, 6);
  EXPECT_FALSE(cat.CostPower(7));
  EXPECT_FLOAT_EQ(cat.extraPower, 0);
  // Adding power clears the regain delay and stops at the cap; extra power at its own cap.
  cat.currentHungry = 30;
  cat.FreshMaxPower();
  cat.PowerRegainDelayTimer = 2;
  cat.AddPower(500);
  EXPECT_FLOAT_EQ(cat.power, 70);
  EXPECT_FLOAT_EQ(cat.PowerRegainDelayTimer, 0);
  cat.AddExtraPower(500);
  EXPECT_FLOAT_EQ(cat.extraPower, cat.maxExtraPower);
  // Less hunger raises the cap but not the power; hunger never goes below 0.
  cat.ReduceHungry(50);
  EXPECT_FLOAT_EQ(cat.currentHungry, 0);
  EXPECT_FLOAT_EQ(cat.GetMaxPower(), 100);
  EXPECT_FLOAT_EQ(cat.power, 70);
  // A full hunger leaves no room for power.
  cat.currentHungry = 100;
  cat.FreshMaxPower();
  EXPECT_FLOAT_EQ(cat.GetMaxPower(), 0);
  EXPECT_FLOAT_EQ(cat.power, 0);
}

TEST_F(CatMovementTest, ADashTakesControlAwayAndCarriesTheCatFarAlongItsFacing) {
  CatControl& cat = MakeCat();
  cat.HungryGain = 0;
  const float z0 = cat.transform().position().z;
  const float power = cat.power;
  cat.Dash();
  EXPECT_TRUE(cat.IsInDash());
  EXPECT_FALSE(cat.InControl());
  Step(static_cast<int>(cat.DashTime * 60) + 2);
  EXPECT_FALSE(cat.IsInDash());
  EXPECT_GT(cat.transform().position().z - z0, 2.5f);
  EXPECT_FLOAT_EQ(cat.power, power);  // a dash is free
}

TEST_F(CatMovementTest, TheCatStopsAgainstASolidBlockAndADashEndsThere) {
  lc::GameObject& wall = lc::GameObject::Create("Tree");
  wall.SetTag("Block");
  wall.transform().SetPosition({0, 1, 3});
  wall.AddComponent<lc::BoxCollider>().size = {6, 2, 1};
  CatControl& cat = MakeCat();
  scene->stick = {0, 1};
  Step(120);
  EXPECT_LT(cat.transform().position().z, 2.6f);
  EXPECT_GT(cat.transform().position().z, 1.8f);
  // Step back, then dash into it: the dash stops at the block and ends 0.1 s later.
  scene->stick = {0, 0};
  cat.transform().SetPosition({0, 0.8f, 0});
  Step(2);
  cat.DashTime = 2;
  cat.Dash();
  int frames = 0;
  while (cat.IsInDash() && frames < 200) Step(), ++frames;
  EXPECT_LT(frames, 60);
  EXPECT_LT(cat.transform().position().z, 2.6f);
}

}  // namespace
}  // namespace lc::test

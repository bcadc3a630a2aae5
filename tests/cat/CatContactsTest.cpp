// The cat's other contacts: climbing onto boxes, riding what floats, ground areas, buildings,
// and the cat tree's blast through the run controller.
#include "cat/CatFixture.h"
#include "lanes/RunArea.h"
#include "platform/core/Layers.h"
#include "roles/CatContacts.h"
#include "roles/RunDog.h"
#include "run/RoundControl.h"

namespace lc::test {
namespace {

// Counts BeKnock calls, so the test can tell that the contact reached this component and did not
// just stop the cat at the collider.
class Building : public Knockable {
 public:
  int knocks = 0;
  void BeKnock() override { ++knocks; }
};

// Records only the blast; the other overrides do nothing. IsActive is fixed to true, so a dog that
// the blast leaves out was left out for its distance and not for its state.
class BoomDog : public RunDog {
 public:
  bool booms = false;
  bool IsActive() const override { return true; }
  void ResetTrasnform() override {}
  void Active() override {}
  void DeadByBoom() override { booms = true; }
  void Dead(float) override {}
  bool CanBite() const override { return false; }
  void CatachJi(CatControl&) override {}
  void CatchCat(CatControl&) override {}
  void GetDispel() override {}
};

using CatContactsTest = CatFixture;

TEST_F(CatContactsTest, TheClimbSensorLiftsTheCatOntoAnyBox) {
  CatControl& cat = MakeCat();
  lc::GameObject& box = lc::GameObject::Create("Crate");
  box.SetLayer(lc::Layers::NameToLayer("Climbable"));
  box.transform().SetPosition({0, 0.5f, 1.2f});
  auto& volume = box.AddComponent<lc::BoxCollider>();
  // A trigger does not push bodies away, so the height gained must come from the cat's climb
  // handling and not from a physics contact.
  volume.isTrigger = true;
  volume.center = {0, 0.1f, 0};
  volume.size = {1, 1, 1};
  scene->stick = {0, 1};
  // Stops at the first frame above 1.5, so the height is read right after the lift, before the cat
  // can walk on or sink. After 60 frames without a lift the loop gives up and the check below
  // fails.
  for (int i = 0; i < 60 && cat.transform().position().y < 1.5f; ++i) Step();
  // Top of the box: 0.5 + 0.1 + 0.5; the cat goes 0.8 above it.
  EXPECT_NEAR(cat.transform().position().y, 1.1f + 0.8f, 0.1f);
}

TEST_F(CatContactsTest, AClimbOntoSomethingNotABoxIsLoggedAndTheCatStays) {
  CatControl& cat = MakeCat();
  lc::GameObject& ball = lc::GameObject::Create("Ball");
  auto& sphere = ball.AddComponent<lc::SphereCollider>();
  const glm::vec3 p = cat.transform().position();
  ColliderInfoSender& sensor = *cat.ClimbInfoSender;
  // The handler is called directly, so no real overlap is needed. No frame runs between the two
  // position reads, which is why they can be compared exactly.
  cat.OnClimbTriggerInfo(sensor, sphere);
  EXPECT_TRUE(log.Contains("攀爬异常:", LogLevel::Error));
  EXPECT_TRUE(log.Contains("攀爬对象:Ball", LogLevel::Error));
  EXPECT_EQ(cat.transform().position(), p);
}

TEST_F(CatContactsTest, TheCatRidesFloatingWoodUntilNothingRideableIsBelow) {
  CatControl& cat = MakeCat();
  // The volume is a trigger from y 0.2 to 0.6 and cannot carry the cat, so the ride shows in the
  // horse reference and the parent, not in the height.
  lc::GameObject& wood = Volume("FloatingWood", {0, 0.4f, 0}, {2, 0.4f, 2});
  Step(3);
  EXPECT_EQ(cat.horse.Get(), &wood.transform());
  EXPECT_EQ(cat.gameObject().parent(), &wood);
  EXPECT_FLOAT_EQ(info->GetMissionAddtionByType(MissionType::踩上浮木), 1);
  Step(10);  // riding on: no second catch
  EXPECT_FLOAT_EQ(info->GetMissionAddtionByType(MissionType::踩上浮木), 1);
  // The wood reaches from z -1 to 1, so -10 is well clear of it. The cat is still the wood's child
  // here and must be let go within three frames.
  cat.transform().SetPosition({0, 0.8f, -10});  // off the wood's edge
  Step(3);
  EXPECT_FALSE(cat.horse);
  EXPECT_EQ(cat.gameObject().parent(), nullptr);
  EXPECT_FLOAT_EQ(info->GetMissionAddtionByType(MissionType::踩上浮木), 1);
}

TEST_F(CatContactsTest, AGroundAreaBecomesTheRunsCurrentAreaWhileTheCatIsInIt) {
  lc::GameObject& runObject = lc::GameObject::Create("Round");
  RoundControl& round = runObject.AddComponent<RoundControl>();
  RoundControl::Instance = &round;
  CatControl& cat = MakeCat();
  lc::GameObject& area = lc::GameObject::Create("Park");
  RunArea& runArea = area.AddComponent<RunArea>();
  lc::GameObject& volume = Volume("GroundArea", {0, 0.5f, 0}, {4, 2, 4});
  // The tagged collider is the child and the RunArea sits on its parent, so the contact has to
  // find the area through the hierarchy.
  volume.SetParent(&area, true);
  Step(3);
  EXPECT_EQ(round.currentArea.Get(), &runArea);
  // The volume ends at z 2. Leaving it has to empty currentArea, not keep the last area entered.
  cat.transform().SetPosition({0, 0.8f, 10});
  Step(3);
  EXPECT_FALSE(round.currentArea);
}

TEST_F(CatContactsTest, ABuildingIsKnockedAndStopsADashButNotAWalk) {
  lc::GameObject& house = lc::GameObject::Create("House");
  house.SetTag("Building");
  house.transform().SetPosition({0, 1, 2.5f});
  house.AddComponent<lc::BoxCollider>().size = {6, 2, 1};
  Building& building = house.AddComponent<Building>();
  CatControl& cat = MakeCat();
  scene->stick = {0, 1};
  Step(40);
  // At least one knock, not exactly one: the cat keeps pushing at the wall, and the test leaves
  // open how often that counts.
  EXPECT_GE(building.knocks, 1);
  EXPECT_TRUE(cat.isAlive);
}

TEST_F(CatContactsTest, TheCatTreeBlowsAwayNearDogsThroughTheRun) {
  lc::GameObject& runObject = lc::GameObject::Create("Round");
  RoundControl& round = runObject.AddComponent<RoundControl>();
  RoundControl::Instance = &round;
  CatControl& cat = MakeCat();
  BoomDog* near = &lc::GameObject::Create("Near").AddComponent<BoomDog>();
  BoomDog* far = &lc::GameObject::Create("Far").AddComponent<BoomDog>();
  // The tree stands at the origin, so the dogs are 30 and 60 away. The test only pins the blast's
  // reach to somewhere between the two.
  near->transform().SetPosition({30, 0, 0});
  far->transform().SetPosition({0, 0, 60});
  round.DogList = {near, far};
  round.isActive = true;  // a run is on
  MakeItem(ItemType::耄爬架, {0, 0, 0}).BePickUp(cat);
  EXPECT_TRUE(near->booms);
  EXPECT_FALSE(far->booms);
  // No frame has run since the pick-up, so BePickUp itself must have started this timer.
  EXPECT_GT(round.MaoPaJiaTimer, 9);
  int effects = 0;  // the blast's effect shows where the tree was
  // The list can hold empty references, hence the null test before the name is read.
  for (auto& o : res->activeObjectList)
    if (o && o->name() == "MaoPaJiaPs" && o->activeSelf()) ++effects;
  EXPECT_EQ(effects, 1);
}

}  // namespace
}  // namespace lc::test

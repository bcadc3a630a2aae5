// Every death and its reason key, dash immunity, and the chicken's fate at a death.
#include "cat/CatFixture.h"
#include "items/Ji.h"
#include "platform/render/MeshRenderer.h"
#include "roles/CatContacts.h"

namespace lc::test {
namespace {

/// A dog as the cat's bite handling sees it.
class HunterDouble : public CatHunter {
 public:
  bool canBite = true;
  int caughtCats = 0, takenJi = 0, dispels = 0;
  bool CanBite() const override { return canBite; }
  // The chicken is handed to the mouth before the cat's reference is cleared, because that
  // reference is the only way to it here. MousePos must be set by then, as it is dereferenced.
  void CatachJi(CatControl& cat) override {
    ++takenJi;
    if (::Ji* ji = cat.Ji.Get()) ji->DeadByBite(*MousePos);
    cat.Ji = nullptr;
  }
  void CatchCat(CatControl&) override { ++caughtCats; }
  void GetDispel() override { ++dispels; }
};

class CatDeathTest : public CatFixture {
 protected:
  // The bite volume and the hunter share one object, and the mouth is its child. MousePos is
  // filled in before any frame runs, so the first bite already has a place to hang a body or a
  // chicken.
  HunterDouble& Dog(glm::vec3 pos) {
    lc::GameObject& dog = Volume("DogBite", pos, {1.5f, 1.5f, 1.5f});
    HunterDouble& h = dog.AddComponent<HunterDouble>();
    h.MousePos = &lc::GameObject::Create("Mouth", &dog).transform();
    return h;
  }
  // The chicken is made about 7 units from a cat at the origin, so it is handed over by GetJi and
  // not by touch. The cast is unchecked and relies on the 叮咚鸡 template carrying a Ji as its
  // ItemBase.
  Ji& CarriedChicken(CatControl& cat) {
    Ji* ji = static_cast<Ji*>(&MakeItem(ItemType::叮咚鸡, {5, 0, 5}));
    Step();
    cat.GetJi(*ji);
    return *ji;
  }
};

struct VolumeDeath {
  const char* tag;
  const char* reason;
};

TEST_F(CatDeathTest, EachDeadlyVolumeEndsTheRunWithItsReasonOnce) {
  const VolumeDeath cases[] = {{"CarRoll", "死于碾压"},
                               {"CarKnock", "被撞飞"},
                               {"ShockArea", "被电死"},
                               {"RiverDeadArea", "淹死"}};
  float x = 0;
  for (const VolumeDeath& c : cases) {
    // All cases share one scene double, so earlier reasons must go before the count of one means
    // anything.
    scene->reasons.clear();
    CatControl& cat = MakeCat("Cat000", {x, 0.8f, 0});
    Volume(c.tag, {x, 0.5f, 0});
    Volume(c.tag, {x, 0.5f, 0.5f});  // a second deadly touch finds the cat dead
    Step(3);
    EXPECT_FALSE(cat.isAlive) << c.tag;
    ASSERT_EQ(scene->reasons.size(), 1u) << c.tag;
    EXPECT_EQ(scene->reasons[0], c.reason);
    // Volumes of finished cases stay in the world. Cats at x 0, 20, 40 and 60 keep clear of these
    // 1-wide boxes and still stand on the ground, which reaches to 100.
    x += 20;
  }
}

TEST_F(CatDeathTest, ADashingCatPassesCarsBitesAndShocksButStillDrowns) {
  CatControl& cat = MakeCat();
  HunterDouble& dog = Dog({0, 0.5f, 0});
  // Five seconds outlast the 8 frames stepped below, and a speed of 0 keeps the cat inside the
  // volumes. No frame runs between making the dog and Dash, so the bite cannot come before the
  // dash.
  cat.DashTime = 5;
  cat.DashSpeed = 0;
  cat.Dash();
  for (const char* tag : {"CarRoll", "CarKnock", "ShockArea"}) Volume(tag, {0, 0.5f, 0});
  Step(5);
  EXPECT_TRUE(cat.isAlive);
  EXPECT_TRUE(scene->reasons.empty());
  EXPECT_EQ(dog.caughtCats, 0);
  // Placed on the cat itself while the dash still has seconds to go, so the drowning happens
  // during the dash and not after it.
  Volume("RiverDeadArea", cat.transform().position());
  Step(3);
  EXPECT_FALSE(cat.isAlive);
  ASSERT_EQ(scene->reasons.size(), 1u);
  EXPECT_EQ(scene->reasons[0], "淹死");
}

TEST_F(CatDeathTest, ADogThatCanBiteKillsTheCatAndHoldsItsBody) {
  CatControl& cat = MakeCat();
  HunterDouble& dog = Dog({0, 0.5f, 0});
  Step(3);
  ASSERT_EQ(scene->reasons.size(), 1u);
  EXPECT_EQ(scene->reasons[0], "被狗咬死");
  EXPECT_EQ(dog.caughtCats, 1);
  EXPECT_EQ(cat.myBody->parent(), &dog.MousePos->gameObject());
  EXPECT_EQ(cat.myBody->transform().localPosition(), glm::vec3(0));
}

TEST_F(CatDeathTest, ADogThatCannotBiteLeavesTheCatAlone) {
  CatControl& cat = MakeCat();
  HunterDouble& dog = Dog({0, 0.5f, 0});
  // Set before the first frame, so even the first contact finds a dog that cannot bite.
  dog.canBite = false;
  Step(3);
  EXPECT_TRUE(cat.isAlive);
  EXPECT_EQ(dog.caughtCats, 0);
}

TEST_F(CatDeathTest, TheCarriedChickenTakesTheBiteAndTheCatLives) {
  CatControl& cat = MakeCat();
  Ji& ji = CarriedChicken(cat);
  HunterDouble& dog = Dog({0, 0.5f, 0});
  Step(3);
  EXPECT_TRUE(cat.isAlive);
  // The cat stays in the bite volume for all three frames, yet only one chicken is taken and the
  // cat is not bitten in its place.
  EXPECT_EQ(dog.takenJi, 1);
  EXPECT_FALSE(cat.HaveJi());
  EXPECT_FALSE(ji.isMakingNosise);
  EXPECT_EQ(ji.gameObject().parent(), &dog.MousePos->gameObject());
}

TEST_F(CatDeathTest, UnderACarTheChickenDiesOnTheCatAndFallsSilent) {
  CatControl& cat = MakeCat();
  Ji& ji = CarriedChicken(cat);
  EXPECT_TRUE(ji.isMakingNosise);
  Volume("CarRoll", {0, 0.5f, 0});
  Step(3);
  EXPECT_FALSE(cat.isAlive);
  EXPECT_FALSE(ji.isMakingNosise);
  EXPECT_TRUE(ji.gameObject().activeInHierarchy());
  // Unlike after a bite, the chicken stays active at the cat's own carrying point; only its noise
  // ends.
  EXPECT_EQ(ji.gameObject().parent(), &cat.JiPos->gameObject());
}

TEST_F(CatDeathTest, AlligatorAndHippoBitesNameTheirBiter) {
  for (const char* tag : {"Alligator", "HeMa"}) {
    scene->reasons.clear();
    CatControl& cat = MakeCat();
    lc::GameObject& biterObject = lc::GameObject::Create(tag);
    biterObject.SetTag(tag);
    Biter& biter = biterObject.AddComponent<Biter>();
    biter.MousePos = &lc::GameObject::Create("Mouth", &biterObject).transform();
    // Both animals go through this one method, so the reason has to follow from the biter's tag.
    cat.BeBiteByAlligator(biter);
    cat.BeBiteByAlligator(biter);  // dead already: nothing more
    ASSERT_EQ(scene->reasons.size(), 1u);
    // The tag is made a std::string because comparing a char pointer with a literal would compare
    // addresses.
    EXPECT_EQ(scene->reasons[0], std::string(tag) == "HeMa" ? "被河马咬死" : "被鳄鱼咬死");
    EXPECT_EQ(cat.myBody->parent(), &biter.MousePos->gameObject());
  }
}

TEST_F(CatDeathTest, RunningOutOfPowerInWaterDrowns) {
  lc::GameObject& water = Volume("Water", {0, 0.25f, 0}, {10, 0.5f, 10});
  (void)water;
  CatControl& cat = MakeCat();
  cat.power = 0.5f;
  cat.extraPower = 0;
  Step(10);
  // Ten frames may already use up the 0.5 power, so either state is accepted here. The death is
  // required only after 70 frames.
  EXPECT_TRUE(cat.InWater() || !cat.isAlive);
  Step(60);
  EXPECT_FALSE(cat.isAlive);
  ASSERT_EQ(scene->reasons.size(), 1u);
  EXPECT_EQ(scene->reasons[0], "淹死");
}

TEST_F(CatDeathTest, InWaterTheRegainDelayIsReArmedAndDoesNotCountDown) {
  Volume("Water", {0, 0.25f, 0}, {10, 0.5f, 10});
  CatControl& cat = MakeCat();
  Step(30);
  ASSERT_TRUE(cat.InWater());
  // Had the delay counted down over these 30 frames, it would be half a second short of its full
  // value.
  EXPECT_FLOAT_EQ(cat.PowerRegainDelayTimer, cat.PowerRegainDelay);
  const float power = cat.GetPower();
  Step(30);
  EXPECT_NEAR(cat.GetPower(), power - 30 * cat.PowerLoseInWater / 60.0f, 0.05f);
}

TEST_F(CatDeathTest, StarvingAtAHungerOf100) {
  CatControl& cat = MakeCat();
  // Only 0.001 short of 100, so two frames of normal hunger growth reach the limit through the
  // cat's own update.
  cat.currentHungry = 99.999f;
  Step(2);
  EXPECT_FALSE(cat.isAlive);
  ASSERT_EQ(scene->reasons.size(), 1u);
  EXPECT_EQ(scene->reasons[0], "饿死");
  EXPECT_FLOAT_EQ(cat.GetMaxPower(), 0);
  EXPECT_TRUE(cat.rb->isKinematic);
}

TEST_F(CatDeathTest, ElectrocutedWhileFlyingCountsTheMissionAndTurnsTheBodyBlack) {
  CatControl& cat = MakeCat();
  cat.InFly = true;
  // The mission count is compared with its value before the shock, so earlier progress does not
  // matter.
  const float before = info->GetMissionAddtionByType(MissionType::飞行时死亡);
  cat.BeShock();
  EXPECT_EQ(scene->reasons.back(), "被电死");
  EXPECT_FLOAT_EQ(info->GetMissionAddtionByType(MissionType::飞行时死亡), before + 1);
  ASSERT_FALSE(cat.BodyMeshes.empty());
  EXPECT_TRUE(cat.BodyMeshes[0]->useColorOverride);
  EXPECT_EQ(cat.BodyMeshes[0]->colorOverride, cat.BlackMaterial);
  EXPECT_TRUE(cat.rb->useGravity);
  EXPECT_FALSE(cat.rb->isKinematic);
}

TEST_F(CatDeathTest, KnockedFlyingTheBodyRisesAndMovesAwayFromTheCar) {
  CatControl& cat = MakeCat();
  // The car's centre lies slightly to the cat's left, which makes +X the direction away from it.
  Volume("CarKnock", {-0.3f, 0.5f, 0});
  Step(3);
  ASSERT_FALSE(cat.isAlive);
  EXPECT_EQ(scene->carKnocks, 1);
  const glm::vec3 p = cat.transform().position();
  Step(30);
  const glm::vec3 d = cat.transform().position() - p;
  // Thirty frames are half a second, so a rise of 12 per second gives 6. More than 5 sideways
  // means over 10 per second on average.
  EXPECT_NEAR(d.y, 12 * 0.5f, 0.5f);
  EXPECT_GT(d.x, 5);
}

TEST_F(CatDeathTest, AnInvulnerableCatOutlivesCarsAndStarvationAndStillControls) {
  // The flag is static and would carry over into later tests. The destructor resets it even when a
  // failed ASSERT leaves the test early.
  struct Guard {
    Guard() { CatControl::invulnerable = true; }
    ~Guard() { CatControl::invulnerable = false; }
  } guard;
  CatControl& cat = MakeCat();
  Volume("CarRoll", {0, 0.5f, 0});
  Volume("CarKnock", {0, 0.5f, 0.5f});
  cat.currentHungry = 100;
  Step(10);
  EXPECT_TRUE(cat.isAlive);
  EXPECT_TRUE(scene->reasons.empty());
  ASSERT_TRUE(cat.rb.Get());
  EXPECT_FALSE(cat.rb->isKinematic);  // no death pinned the body
  EXPECT_FALSE(cat.cts.IsCancellationRequested());
  // Still steerable: the stick moves it.
  const glm::vec3 p = cat.transform().position();
  scene->stick = {0, 1};
  Step(30);
  EXPECT_GT(cat.transform().position().z - p.z, 0.5f);
}

}  // namespace
}  // namespace lc::test

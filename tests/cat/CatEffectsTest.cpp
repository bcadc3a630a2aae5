// The timed effects: hiss and its cooldown, rise and flight, confusion, slowing, mung beans.
#include "cat/CatFixture.h"
#include "platform/core/Layers.h"
#include "roles/CatContacts.h"

namespace lc::test {
namespace {

// Counts only the repelling; bites and catches do nothing, so a dog cannot change the cat while
// the hiss is tested.
class DogDouble : public CatHunter {
 public:
  int dispels = 0;
  bool CanBite() const override { return true; }
  void CatachJi(CatControl&) override {}
  void CatchCat(CatControl&) override {}
  void GetDispel() override { ++dispels; }
};

using CatEffectsTest = CatFixture;

TEST_F(CatEffectsTest, AHissSpendsPowerThenExtraRepelsNearDogsAndCoolsDown) {
  CatControl& cat = MakeCat();
  DogDouble* dogs[2];
  const glm::vec3 at[2] = {{6, 0.5f, 0}, {14, 0.5f, 0}};  // inside and outside 10 m
  for (int i = 0; i < 2; ++i) {
    lc::GameObject& o = lc::GameObject::Create("Dog");
    o.SetTag("Dog");
    o.SetLayer(lc::Layers::NameToLayer("Dog"));
    o.transform().SetPosition(at[i]);
    o.AddComponent<lc::BoxCollider>().isTrigger = true;
    dogs[i] = &o.AddComponent<DogDouble>();
  }
  Step(2);
  cat.PowerCost_Haqi = 5;
  // With a cost of 5, the 3 power go first and the missing 2 come from the extra power, which
  // leaves 0 and 8.
  cat.power = 3;
  cat.extraPower = 10;
  cat.HaQi();
  EXPECT_FLOAT_EQ(cat.power, 0);
  EXPECT_FLOAT_EQ(cat.extraPower, 8);
  EXPECT_NEAR(cat.haQiCDTimer, 10, 0.02f);  // the cooldown task has taken its first step
  EXPECT_EQ(panel->avatars, 1);
  EXPECT_EQ(dogs[0]->dispels, 1);
  EXPECT_EQ(dogs[1]->dispels, 0);
  EXPECT_FLOAT_EQ(cat.PowerRegainDelayTimer, cat.PowerRegainDelay);
  // Refused while cooling down: nothing spent, nothing shown, no new cooldown.
  Step(60);
  const float left = cat.haQiCDTimer;
  // One second of cooldown takes the timer from 10 to 9, and the fill image shows the remaining
  // share, 0.9.
  EXPECT_NEAR(left, 9, 0.05f);
  EXPECT_NEAR(panel->fill->fillAmount, left / 10, 1e-4f);
  cat.HaQi();
  EXPECT_FLOAT_EQ(cat.extraPower, 8);
  EXPECT_EQ(panel->avatars, 1);
  EXPECT_FLOAT_EQ(cat.haQiCDTimer, left);
}

TEST_F(CatEffectsTest, AHissWithTooLittlePowerIsRefused) {
  CatControl& cat = MakeCat();
  cat.power = cat.PowerCost_Haqi / 2;
  cat.extraPower = 0;
  EXPECT_FALSE(cat.canHaQi());
  cat.HaQi();
  // The power must be untouched, not just the hiss refused: a failed CostPower empties both pools,
  // so HaQi has to check before it spends.
  EXPECT_FLOAT_EQ(cat.power, cat.PowerCost_Haqi / 2);
  EXPECT_FLOAT_EQ(cat.haQiCDTimer, 0);
  EXPECT_EQ(panel->avatars, 0);
}

TEST_F(CatEffectsTest, TheMushroomLiftsTheCatToSixMetresForEightSecondsOfFastFlight) {
  CatControl& cat = MakeCat();
  // Keeps hunger from growing over the 575 frames before the cat is seen landing, so it cannot
  // affect the flight.
  cat.HungryGain = 0;
  cat.Rise();
  EXPECT_FALSE(cat.InControl());
  EXPECT_TRUE(cat.RisePs->activeSelf());
  Step(35);
  EXPECT_NEAR(cat.transform().position().y, 6, 0.05f);
  EXPECT_TRUE(cat.InFly);
  EXPECT_TRUE(cat.InControl());
  scene->stick = {0, 1};
  cat.ClickAcclerate(true);  // no running in the air
  const float z = cat.transform().position().z;
  Step(60);
  EXPECT_FALSE(cat.IsAcclerate());
  EXPECT_NEAR(cat.transform().position().z - z, 18, 1.5f);
  EXPECT_NEAR(cat.transform().position().y, 6, 0.1f);
  // With the 60 frames above, 9 seconds have passed since the cat was seen flying, which is more
  // than the flight's 8.
  Step(8 * 60);
  EXPECT_FALSE(cat.InFly);
  EXPECT_FALSE(cat.RisePs->activeSelf());
  EXPECT_TRUE(cat.rb->useGravity);
  // Steering sets the whole velocity every frame, so the cat only drifts down while moving.
  const float y = cat.transform().position().y;
  Step(30);
  EXPECT_LT(cat.transform().position().y, y);
}

TEST_F(CatEffectsTest, ADeathDuringTheRiseMeansNoFlight) {
  CatControl& cat = MakeCat();
  cat.Rise();
  Step(10);
  cat.Starve();
  // The cat dies at frame 10, on its way up. These 40 frames run past frame 35, where a living cat
  // already flies at 6, so a rise that ignored the death would show.
  Step(40);
  EXPECT_FALSE(cat.InFly);
  EXPECT_LT(cat.transform().position().y, 5);
}

TEST_F(CatEffectsTest, RepeatedDebuffsRestartTheirTimersAndEachKeepsItsOwn) {
  CatControl& cat = MakeCat();
  cat.GetInConfuse();
  // Two seconds use up part of the 6, leaving 4 when the second debuff starts. The slowing must
  // not touch that timer.
  Step(120);
  cat.GetInShit();
  EXPECT_NEAR(cat.confuseTimer, 4, 0.05f);
  cat.GetInConfuse();
  EXPECT_FLOAT_EQ(cat.confuseTimer, 6);
  // Five seconds after the restart about 1 is left. A task still counting from the first snack
  // would have ended the confusion after 4. The 70 frames that follow take both effects past their
  // end.
  Step(5 * 60);
  EXPECT_TRUE(cat.InConfuse);  // one task, restarted: 6 s from the second snack
  EXPECT_TRUE(cat.InShit);
  Step(70);
  EXPECT_FALSE(cat.InConfuse);
  EXPECT_FALSE(cat.Mask->activeSelf());
  EXPECT_FALSE(cat.InShit);
  EXPECT_FALSE(cat.DebuffPs->activeSelf());
}

TEST_F(CatEffectsTest, MungBeansBoostForFifteenSecondsAndRefresh) {
  CatControl& cat = MakeCat();
  cat.EatLvDou();
  Step(10 * 60);
  cat.EatLvDou();
  // The second helping sets the timer back to 15 and does not add to the 5 seconds left. Without
  // the refresh the boost would be gone by the check 14 seconds later; after 16 it must be.
  EXPECT_FLOAT_EQ(cat.LvDouTimer, 15);
  Step(14 * 60);
  EXPECT_TRUE(cat.eatLvDou);
  EXPECT_TRUE(cat.LvDouPs->activeSelf());
  Step(2 * 60);
  EXPECT_FALSE(cat.eatLvDou);
  EXPECT_FALSE(cat.LvDouPs->activeSelf());
}

TEST_F(CatEffectsTest, BornClearsFlagsButKeepsHungerAndExtraPower) {
  CatControl& cat = MakeCat();
  cat.GetInConfuse();
  cat.currentHungry = 33;
  cat.extraPower = 7;
  cat.haQiCDTimer = 4;
  // MakeCat has called Born once already, so this is a rebirth of a used cat. No frame runs
  // afterwards, so hunger has not grown and the values can be compared exactly.
  cat.Born();
  EXPECT_FALSE(cat.InConfuse);
  EXPECT_FALSE(cat.Mask->activeSelf());
  EXPECT_FLOAT_EQ(cat.haQiCDTimer, 0);
  EXPECT_FLOAT_EQ(cat.currentHungry, 33);
  EXPECT_FLOAT_EQ(cat.extraPower, 7);
}

}  // namespace
}  // namespace lc::test

// Each pick-up's effect on the cat, its mission count and sound, and when an item can be taken.
#include "cat/CatFixture.h"
#include "items/Ji.h"
#include "platform/widgets/Text.h"

namespace lc::test {
namespace {

class ItemTest : public CatFixture {
 protected:
  void SetUp() override {
    CatFixture::SetUp();
    cat = &MakeCat();
    // Stops hunger from growing as frames pass, so that the tests can expect exact values after
    // stepping.
    cat->HungryGain = 0;
  }
  float Mission(MissionType t) const { return info->GetMissionAddtionByType(t); }
  /// The item's object is back in its pool: inactive and listed there.
  bool Pooled(ItemBase& item) const {
    // Pools are keyed by the object's name. Being listed is not enough: the object must be
    // inactive as well, or it would still be in the world while waiting to be handed out again.
    auto it = res->pools.find(item.gameObject().name());
    if (it == res->pools.end()) return false;
    for (auto& o : it->second)
      if (o.Get() == &item.gameObject()) return !item.gameObject().activeSelf();
    return false;
  }
  CatControl* cat = nullptr;
};

TEST_F(ItemTest, WalkingIntoADriedFishEatsIt) {
  cat->currentHungry = 20;
  // Writing currentHungry directly does not move the power limit, so it is refreshed by hand:
  // hunger 20 gives a limit of 80, which leaves room for the 50 set next.
  cat->FreshMaxPower();
  cat->power = 50;
  ItemBase& fish = MakeItem(ItemType::小鱼干, {0, 0, 2});
  scene->stick = {0, 1};
  Step(40);
  EXPECT_TRUE(Pooled(fish));
  EXPECT_NEAR(cat->currentHungry, 15, 0.01f);
  // 50 plus the fish's 5 is 55. This is a lower bound because the steps go on after the fish has
  // been eaten.
  EXPECT_GE(cat->power, 55 - 0.01f);
  EXPECT_FLOAT_EQ(Mission(MissionType::吃小鱼干), 1);
  ASSERT_EQ(scene->pickUpSounds.size(), 1u);
  EXPECT_EQ(scene->pickUpSounds[0], ItemType::小鱼干);
}

TEST_F(ItemTest, AnItemIsTakenOnlyOnEnteringAfterItsDelay) {
  // The fish is made right where the cat stands, and the last argument is the delay in which it
  // cannot be taken.
  ItemBase& fish = MakeItem(ItemType::小鱼干, cat->transform().position(), 0.3f);
  Step(40);  // the cat stands on it while the delay runs out
  EXPECT_TRUE(fish.CanPickUp);
  EXPECT_FALSE(Pooled(fish));
  // The cat moves off first, and the steps let the contact end. Moving the fish onto it then
  // counts as entering, which standing on it never did.
  cat->transform().SetPosition({0, 0.8f, -3});
  Step(5);
  fish.transform().SetPosition({0, 0, -3});
  Step(5);
  EXPECT_TRUE(Pooled(fish));
}

TEST_F(ItemTest, AnItemThatFallsBelowTheWorldGoesBackToItsPool) {
  // Far to the side of the cat, so that going back to the pool can only come from its height of
  // -6.
  ItemBase& fish = MakeItem(ItemType::小鱼干, {30, -6, 0});
  Step();
  EXPECT_TRUE(Pooled(fish));
}

// One row of the food table: the cat's state before eating, the state wanted after, and the
// mission that should count it.
struct FoodCase {
  ItemType type;
  float hunger, power;          // before
  float wantHunger, wantPower;  // after
  float wantExtra;              // from 0
  MissionType mission;          // None: no mission
};

TEST_F(ItemTest, FoodFeedsAndPowersTheCatByItsRow) {
  // The power limit is 100 minus hunger, so eating can raise both. Canned food takes hunger from
  // 95 to 80, which lifts the limit from 5 to 20, and power ends right at that limit with 10 extra
  // on top. Honey water leaves hunger at 30 and power at 40, below the limit of 70, yet still
  // gives 20 extra, so extra power does not depend on a full bar.
  const FoodCase cases[] = {
      {ItemType::小鱼干, 50, 10, 45, 15, 0, MissionType::吃小鱼干},
      {ItemType::猫罐头, 95, 5, 80, 20, 10, MissionType::吃猫罐头},
      {ItemType::王中王火腿肠, 40, 10, 0, 100, 0, MissionType::None},
      {ItemType::蜂蜜水, 30, 10, 30, 40, 20, MissionType::吃蜂蜜水},
      {ItemType::零食袋, 50, 10, 20, 40, 0, MissionType::吃小零食},
  };
  for (const FoodCase& c : cases) {
    cat->currentHungry = c.hunger;
    // Must come between the two assignments, so that the limit fits this row's hunger before the
    // power is set.
    cat->FreshMaxPower();
    cat->power = c.power;
    cat->extraPower = 0;
    // Rows share one cat and one set of mission counts, so the check is for a rise of one over
    // this value.
    const float mission = Mission(c.mission);
    ItemBase& item = MakeItem(c.type, {40, 0, 0});
    // Called directly with the item far from the cat, so no collision can take it first or a
    // second time.
    item.BePickUp(*cat);
    const std::string& name = ItemTypeName(c.type);
    EXPECT_FLOAT_EQ(cat->currentHungry, c.wantHunger) << name;
    EXPECT_FLOAT_EQ(cat->GetMaxPower(), 100 - c.wantHunger) << name;
    EXPECT_FLOAT_EQ(cat->power, c.wantPower) << name;
    EXPECT_FLOAT_EQ(cat->extraPower, c.wantExtra) << name;
    if (c.mission != MissionType::None) {
      EXPECT_FLOAT_EQ(Mission(c.mission), mission + 1) << name;
    }
    EXPECT_TRUE(Pooled(item)) << name;
    EXPECT_EQ(scene->pickUpSounds.back(), c.type);
  }
}

TEST_F(ItemTest, EffectItemsStartTheirEffects) {
  MakeItem(ItemType::大便, {40, 0, 0}).BePickUp(*cat);
  EXPECT_TRUE(cat->InShit);
  // The snack bag is in the food table as well: it feeds the cat and confuses it.
  MakeItem(ItemType::零食袋, {40, 0, 0}).BePickUp(*cat);
  EXPECT_TRUE(cat->InConfuse);
  // Honey water ends both at their next step.
  MakeItem(ItemType::蜂蜜水, {40, 0, 0}).BePickUp(*cat);
  // The flags are cleared while the cat updates, not inside BePickUp, so they cannot be checked
  // before a step.
  Step(2);
  EXPECT_FALSE(cat->InShit);
  EXPECT_FALSE(cat->InConfuse);
  MakeItem(ItemType::南北绿豆, {40, 0, 0}).BePickUp(*cat);
  EXPECT_TRUE(cat->eatLvDou);
  EXPECT_FLOAT_EQ(cat->currentSpeed(), 15);
  EXPECT_FLOAT_EQ(Mission(MissionType::吃绿豆), 1);
  MakeItem(ItemType::西瓜皮, {40, 0, 0}).BePickUp(*cat);
  EXPECT_TRUE(cat->IsInDash());
  EXPECT_FLOAT_EQ(Mission(MissionType::踩西瓜皮), 1);
  Step(30);
  MakeItem(ItemType::灵感菇, {40, 0, 0}).BePickUp(*cat);
  EXPECT_TRUE(cat->InAnima);
  EXPECT_FLOAT_EQ(Mission(MissionType::吃灵感菇), 1);
}

TEST_F(ItemTest, ItemsWithoutAnEffectSaySoAndAreStillConsumed) {
  for (ItemType t : {ItemType::纸箱子, ItemType::野火辣椒, ItemType::电热毯}) {
    // Cleared for each item, or the line left by the previous one would satisfy the check.
    log.Clear();
    const float power = cat->power;
    ItemBase& item = MakeItem(t, {40, 0, 0});
    item.BePickUp(*cat);
    EXPECT_TRUE(log.Contains("什么效果都没触发")) << ItemTypeName(t);
    EXPECT_FLOAT_EQ(cat->power, power);
    EXPECT_TRUE(Pooled(item));
  }
}

TEST_F(ItemTest, ACoinPopsOnePaysOneAndCounts) {
  const float money = info->GetMoney();
  ItemBase& coin = MakeItem(ItemType::金币, {40, 0, 0});
  coin.BePickUp(*cat);
  EXPECT_FLOAT_EQ(info->GetMoney(), money + 1);
  ASSERT_EQ(panel->coins.size(), 1u);
  // The panel is given the amount and the place of the coin, so the number pops up where the coin
  // lay and not at the cat.
  EXPECT_EQ(panel->coins[0].first, 1);
  EXPECT_EQ(panel->coins[0].second, glm::vec3(40, 0, 0));
  EXPECT_FLOAT_EQ(Mission(MissionType::累积拾取金币), 1);
  EXPECT_EQ(scene->pickUpSounds.back(), ItemType::金币);
}

TEST_F(ItemTest, AnUncollectableItemDoesNothing) {
  // A delay of 5 with no frame stepped: BePickUp has to refuse by itself, even when it is called
  // without a collision.
  ItemBase& fish = MakeItem(ItemType::小鱼干, {40, 0, 0}, 5);
  cat->currentHungry = 30;
  fish.BePickUp(*cat);
  EXPECT_FLOAT_EQ(cat->currentHungry, 30);
  EXPECT_TRUE(fish.gameObject().activeSelf());
}

TEST_F(ItemTest, TheChickenIsCarriedAtItsAnchorAndASecondOneStays) {
  Ji& ji = static_cast<Ji&>(MakeItem(ItemType::叮咚鸡, {0, 0, 2}));
  // An odd angle, so that facing the same way as the anchor later proves the rotation was reset
  // when the chicken was picked up.
  ji.transform().SetEulerAngles({0, 137, 0});
  Step();
  EXPECT_TRUE(ji.Feet->activeSelf());
  scene->stick = {0, 1};
  Step(30);
  ASSERT_TRUE(cat->HaveJi());
  EXPECT_EQ(cat->Ji.Get(), &ji);
  EXPECT_EQ(ji.gameObject().parent(), &cat->JiPos->gameObject());
  EXPECT_EQ(ji.transform().localPosition(), glm::vec3(0));
  // The dot product of two unit vectors is the cosine of the angle between them; above 0.999 means
  // less than about 2.6 degrees apart.
  EXPECT_GT(glm::dot(ji.transform().forward(), cat->JiPos->forward()), 0.999f);
  EXPECT_FALSE(ji.Feet->activeSelf());
  // Kinematic while carried, so that gravity and collisions do not pull it away from the anchor.
  EXPECT_TRUE(ji.rg->isKinematic);
  EXPECT_TRUE(scene->pickUpSounds.empty());  // no pick-up sound, only its squawk
  Ji& other = static_cast<Ji&>(MakeItem(ItemType::叮咚鸡, {40, 0, 0}));
  Step();
  other.BePickUp(*cat);
  // The cat has one place for a chicken. The second is neither swapped in nor used up, and stays
  // active in the world.
  EXPECT_EQ(cat->Ji.Get(), &ji);
  EXPECT_TRUE(other.gameObject().activeSelf());
}

TEST_F(ItemTest, ABasketballPaysTenForTheChickenAndNothingWithout) {
  const float money = info->GetMoney();
  MakeItem(ItemType::篮球, {40, 0, 0}).BePickUp(*cat);
  EXPECT_FLOAT_EQ(info->GetMoney(), money);
  EXPECT_TRUE(panel->coins.empty());
  // Without a chicken the ball is still picked up and makes its own sound; the paying case below
  // ends with the coin sound.
  EXPECT_EQ(scene->pickUpSounds.back(), ItemType::篮球);
  Ji& ji = static_cast<Ji&>(MakeItem(ItemType::叮咚鸡, {40, 0, 0}));
  Step();
  // Hands the chicken over directly, without walking into it.
  cat->GetJi(ji);
  ItemBase& ball = MakeItem(ItemType::篮球, {40, 0, 0});
  ball.BePickUp(*cat);
  EXPECT_FLOAT_EQ(info->GetMoney(), money + 10);
  ASSERT_EQ(panel->coins.size(), 1u);
  EXPECT_EQ(panel->coins[0].first, 10);
  EXPECT_FALSE(cat->HaveJi());
  // The basketball uses up the chicken, so two objects go back to their pools from a single
  // pick-up.
  EXPECT_TRUE(Pooled(ji));
  EXPECT_TRUE(Pooled(ball));
  EXPECT_FLOAT_EQ(Mission(MissionType::带鸡过球), 1);
  EXPECT_EQ(scene->pickUpSounds.back(), ItemType::金币);
}

TEST_F(ItemTest, EveryKindHasATemplateCarryingItsType) {
  // Item values run from 1 to 16 without a gap here; a kind added after 16 is not covered until
  // this bound is raised.
  for (int i = 1; i <= 16; ++i) {
    const ItemType t = static_cast<ItemType>(i);
    lc::GameObject* o = res->GetObjByName(ItemTypeName(t));
    ASSERT_NE(o, nullptr) << ItemTypeName(t);
    ItemBase* item = o->GetComponent<ItemBase>();
    ASSERT_NE(item, nullptr) << ItemTypeName(t);
    // A template found by name could still carry another kind's type, and the item would then act
    // as that kind.
    EXPECT_EQ(item->Type, t);
  }
  // The interface's coin number: a text among its children.
  lc::GameObject* coin = res->GetObjByName("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_NE(coin->GetComponentInChildren<lc::Text>(true), nullptr);
  // Building every template must log no errors, except for lines that mention Sprites, which are
  // passed over.
  for (const LogLine& line : log.lines())
    if (line.text.find("Sprites") == std::string::npos) {
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace lc::test

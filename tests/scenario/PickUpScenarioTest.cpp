// Pick-ups in the assembled game: items start where a lane puts them (1.5 m above its ground),
// settle on the ground, and the real cat of every skin collects them by walking or running
// through them.
#include "common/ItemType.h"
#include "items/Ji.h"
#include "resources/AudioBoy.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

// A lane puts its items at its grid spot (ground + 0.5) raised by 1.
constexpr float kLaneItemHeight = 1.5f;

class PickUpScenario : public ScenarioTest {
 protected:
  /// Turns the cat toward +X on the starting grass and returns where it walks: a line at its z.
  glm::vec3 FaceRight() {
    Hold(1, 0);
    Seconds(0.5f);
    return CatPos();
  }
  /// Items at lane height on the cat's path, `gap` metres apart, starting `ahead` metres on.
  std::vector<GameObject*> Row(const std::string& name, glm::vec3 from, int count, float ahead,
                               float gap = 2) {
    std::vector<GameObject*> items;
    for (int i = 0; i < count; ++i)
      items.push_back(Place(name, {from.x + ahead + gap * i, kLaneItemHeight, from.z}));
    return items;
  }
};

struct SkinCase {
  const char* id;        // the saved skin id
  const char* templ;     // the cat template it gives
};

class SkinPickUpScenario : public PickUpScenario,
                           public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinPickUpScenario, WalkingAndThenRunningThroughRowsOfCoinsRaisesTheMoneyByEachCoin) {
  StartRun(
      {{"currentSkinId", GetParam().id}, {"unlockSkinId", json::array({"Cat000", GetParam().id})}});
  ASSERT_TRUE(Cat());
  ASSERT_EQ(Cat()->gameObject().name(), GetParam().templ);
  const float money0 = Info().GetMoney();
  glm::vec3 at = FaceRight();
  Row("金币", at, 4, 3);  // at 3, 5, 7, 9 m ahead: they land before the cat arrives
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(Info().GetMoney(), money0 + 4) << "walking";

  at = CatPos();
  Row("金币", at, 4, 5, 3);
  Drive(R"([{"at": 0, "stick": [1, 0]}, {"at": 0, "press": "Run"}])");
  Seconds(2);
  EXPECT_TRUE(Cat()->IsAcclerate());
  EXPECT_FLOAT_EQ(Info().GetMoney(), money0 + 8) << "running";
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkinPickUpScenario,
                         ::testing::Values(SkinCase{"Cat000", "Cat000"}, SkinCase{"Cat001", "Cat001"},
                                           SkinCase{"Cat002", "Cat002"}, SkinCase{"Cat003", "Cat003"},
                                           SkinCase{"Cat004", "Cat_MaoDie"}),
                         [](const auto& info) { return std::string(info.param.templ); });

class ItemKindScenario : public PickUpScenario, public ::testing::WithParamInterface<ItemType> {};

TEST_P(ItemKindScenario, AnItemDroppedAtLaneHeightSettlesOnTheGroundAndTheCatCollectsIt) {
  StartRun();
  const std::string name = ItemTypeName(GetParam());
  glm::vec3 at = FaceRight();
  GameObject* item = Place(name, {at.x + 4, kLaneItemHeight, at.z});
  ASSERT_TRUE(item) << name;
  Seconds(0.5f);
  // On the ground: the visible model stands where the cat walks, not in the air.
  EXPECT_NEAR(item->transform().position().y, 0, 0.05f) << name;
  EXPECT_TRUE(item->activeSelf());
  Seconds(1.5f);
  if (GetParam() == ItemType::叮咚鸡) {
    EXPECT_TRUE(Cat()->HaveJi());
    EXPECT_TRUE(item->activeSelf());  // carried, not consumed
  } else {
    EXPECT_FALSE(item->activeSelf()) << name << " was not collected";
    EXPECT_GT(item->transform().position().y, -1) << name << " fell through the ground";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ItemKindScenario,
    ::testing::Values(ItemType::金币, ItemType::小鱼干, ItemType::猫罐头, ItemType::纸箱子,
                      ItemType::蜂蜜水, ItemType::野火辣椒, ItemType::南北绿豆, ItemType::灵感菇,
                      ItemType::王中王火腿肠, ItemType::西瓜皮, ItemType::大便, ItemType::零食袋,
                      ItemType::电热毯, ItemType::耄爬架, ItemType::篮球, ItemType::叮咚鸡),
    [](const ::testing::TestParamInfo<ItemType>& info) {
      return "Kind" + std::to_string(static_cast<int>(info.param));
    });

TEST_F(PickUpScenario, DriedFishLowersAHungryCatsHungerAndGivesPower) {
  StartRun();
  glm::vec3 at = FaceRight();
  CatControl* cat = Cat();
  cat->currentHungry = 50;
  cat->power = 20;
  Row("小鱼干", at, 1, 4);
  // The frame it is eaten: 5 less hunger and 5 more power (with that frame's regain, which the
  // fish's power restarts at once).
  float hunger = cat->currentHungry, power = cat->power;
  ASSERT_TRUE(SecondsUntil(2, [&] {
    if (cat->currentHungry < hunger) return true;
    hunger = cat->currentHungry;
    power = cat->power;
    return false;
  })) << "the fish was never eaten";
  EXPECT_NEAR(cat->currentHungry, hunger - 5, 0.02f);
  EXPECT_NEAR(cat->power, power + 5, cat->PowerRegainSpeed / 60 + 0.01f);
}

TEST_F(PickUpScenario, ItemsThrownOutLandAndStayCollectable) {
  StartRun();
  GameObject* item = Place("小鱼干", {-6, 1, 6});
  ASSERT_TRUE(item);
  item->GetComponent<ItemBase>()->JumpOut({0, 1.5f, 0.6f});
  Seconds(2);
  const glm::vec3 p = item->transform().position();
  EXPECT_NEAR(p.y, 0, 0.05f);
  EXPECT_GT(p.z, 6.2f);  // it flew
  EXPECT_TRUE(item->activeSelf());
}

TEST_F(PickUpScenario, TheStartingMushroomLiesInFrontOfTheBarrierWhereTheCatCanReachIt) {
  StartRun();
  Hold(0, -1);
  ASSERT_TRUE(SecondsUntil(6, [&] { return Cat()->InFly || Cat()->InAnima; }))
      << "walking back never reached the mushroom; the cat is at z " << CatPos().z;
}

TEST_F(PickUpScenario, ItemsLeftBehindStayWhereTheyLieWhenTheBarrierFollowsTheCatPastThem) {
  StartRun();
  GameObject* wall = Find("Wall");
  ASSERT_TRUE(wall);
  const glm::vec3 cat = CatPos();
  const float wallZ = wall->transform().position().z;
  GameObject* item = Place("小鱼干", {cat.x + 3, kLaneItemHeight, wallZ + 2});
  ASSERT_TRUE(item);
  Seconds(1);
  const glm::vec3 lying = item->transform().position();
  ASSERT_NEAR(lying.y, 0, 0.05f);

  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(6, [&] { return wall->transform().position().z > lying.z + 3; }))
      << "the barrier did not follow the cat";
  EXPECT_TRUE(item->activeSelf());
  EXPECT_NEAR(item->transform().position().z, lying.z, 0.01f) << "swept along by the barrier";
}

TEST_F(PickUpScenario, AFreshlyLaidChickenClucksWithOneVoice) {
  StartRun();
  GameObject* chicken = Place("叮咚鸡", {-8, kLaneItemHeight, 6});
  ASSERT_TRUE(chicken);
  // Born by its layer, then started by the engine: both used to begin a cluck loop, and each
  // loop clucks at once.
  Frames(2);
  std::vector<AudioBoy*> players;
  chicken->GetComponentsInChildren<AudioBoy>(players);
  int most = 0;
  for (AudioBoy* p : players) most += p->isPlayling() ? 1 : 0;
  EXPECT_EQ(most, 1);
}

}  // namespace
}  // namespace lc::test

// The trash can on its own: one knock in each life, shown by its sparkle, and what a knock
// throws drawn row by row from its table.
#include <gtest/gtest.h>

#include <map>

#include "creatures/TrashCan.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace lc::test {
namespace {

class TrashCanTest : public EngineFixture {
 protected:
  TrashCan& MakeCan() {
    GameObject& o = GameObject::Create("TrashCan");
    GameObject& star = GameObject::Create("StarPs", &o);
    TrashCan& can = o.AddComponent<TrashCan>();
    can.StarPs = &star;
    can.Born();  // the sparkle was set after the enabling's Born
    return can;
  }
};

TEST_F(TrashCanTest, EachLifeHoldsOneKnockAndTheSparkleShowsACanThatStillHoldsIt) {
  TrashCan& can = MakeCan();
  GameObject& star = *can.StarPs.Get();
  EXPECT_EQ(can.RemainItem, 3);
  EXPECT_TRUE(star.activeSelf());
  can.BeKnock();
  EXPECT_EQ(can.RemainItem, 0);
  EXPECT_FALSE(star.activeSelf());
  // An emptied can draws nothing more.
  const uint64_t random = Random::Save();
  can.BeKnock();
  EXPECT_EQ(Random::Save(), random);
  // Laid again from the pool: full, and sparkling.
  can.gameObject().SetActive(false);
  can.gameObject().SetActive(true);
  EXPECT_EQ(can.RemainItem, 3);
  EXPECT_TRUE(star.activeSelf());
}

TEST_F(TrashCanTest, ARowIsDrawnAsOftenAsItsRateAndPastTheLastRowNothingIs) {
  TrashCan& can = MakeCan();
  can.items = {{ItemType::金币, 0.5f, 1}, {ItemType::大便, 0.2f, 1}, {ItemType::None, 0.1f, 1}};
  Random::InitState(11);
  std::map<ItemType, int> drawn;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) ++drawn[can.GetRandomItem()];
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_NEAR(drawn[ItemType::金币] / double(kDraws), 0.5, 0.015);
  EXPECT_NEAR(drawn[ItemType::大便] / double(kDraws), 0.2, 0.015);
  // Its own row and the 0.2 the table leaves over.
  EXPECT_NEAR(drawn[ItemType::None] / double(kDraws), 0.3, 0.015);
}

}  // namespace
}  // namespace lc::test

/*
 * Lays grass lanes through the run's round control and checks the random layout each one gets. A
 * lane keeps its border trees, its obstacles and its free item spots in three lists, while tufts
 * are found only by name among its children. The tests follow those lists through laying, obstacle
 * removal, recycling once the cat is far past, and laying again from the pool. Chances are checked
 * over many lanes, so those limits are statistical.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lanes/GrassLine1.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class GrassLine1Test : public RunFixture {
 protected:
  // Inactive children are left out. The rfind from position 0 can match only at the start of the
  // name, so this counts names beginning with the prefix.
  static int CountChildren(const GameObject& lane, const std::string& prefix) {
    int n = 0;
    for (auto& child : lane.children())
      if (child->activeSelf() && child->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  static bool Contains(const std::vector<glm::vec3>& list, glm::vec3 p) {
    return std::find(list.begin(), list.end(), p) != list.end();
  }
};

TEST_F(GrassLine1Test, EveryActivationLaysBorderTreesObstaclesAndTufts) {
  round->FreshDifficultInfo();
  int poles = 0;
  for (int i = 0; i < 60; ++i) {
    auto* grass = dynamic_cast<GrassLine1*>(round->CreateLine(round->GrassName(), true));
    ASSERT_NE(grass, nullptr);
    round->GrassNum += 1;
    EXPECT_EQ(grass->Trees.size(), 20u);
    ASSERT_GE(grass->RandomTress.size(), 2u);
    ASSERT_LE(grass->RandomTress.size(), 5u);
    int tufts = CountChildren(grass->gameObject(), "Grass0");
    EXPECT_GE(tufts, 5);
    EXPECT_LE(tufts, 9);

    // Border rows at x = +-31 .. +-49, 2 m into the lane.
    std::vector<float> xs;
    for (auto& t : grass->Trees) {
      EXPECT_FLOAT_EQ(t->transform().localPosition().z, 2);
      xs.push_back(t->transform().localPosition().x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs.front(), -49);
    EXPECT_EQ(xs.back(), 49);
    EXPECT_EQ(std::count_if(xs.begin(), xs.end(), [](float x) { return std::abs(x) < 31; }), 0);

    // Obstacle spots are taken out of the free spots, and pick-ups only use free spots.
    int lanePoles = 0;
    std::vector<glm::vec3> grid;
    for (auto& o : grass->RandomTress) {
      glm::vec3 p = o->transform().position();
      EXPECT_FALSE(Contains(grass->CanPlaceItemPosList, p));
      grid.push_back(p);
      lanePoles += o->name() == "电线杆";
    }
    EXPECT_LE(lanePoles, 1);
    poles += lanePoles;
    // A pick-up hangs 1 m above its spot, so that metre is taken off before comparing it with the
    // obstacle positions gathered in grid.
    std::vector<CountingItem*> items;
    grass->gameObject().GetComponentsInChildren<CountingItem>(items);
    for (auto* item : items)
      EXPECT_FALSE(Contains(grid, item->transform().position() - glm::vec3(0, 1, 0)));
  }
  EXPECT_LT(poles, 10);
}

TEST_F(GrassLine1Test, RemovingObstaclesKeepsBorderTuftsAndTheTakenSpots) {
  auto* grass = dynamic_cast<GrassLine1*>(round->CreateLine("GrassLine01", false));
  ASSERT_NE(grass, nullptr);
  // Copied, because the removal empties the lane's own list and the obstacles must still be
  // checked afterwards.
  std::vector<Ref<GameObject>> obstacles = grass->RandomTress;
  size_t freeSpots = grass->CanPlaceItemPosList.size();
  int tufts = CountChildren(grass->gameObject(), "Grass0");

  grass->RemoveStoneAndTrees();
  EXPECT_TRUE(grass->RandomTress.empty());
  EXPECT_EQ(grass->Trees.size(), 20u);
  EXPECT_EQ(CountChildren(grass->gameObject(), "Grass0"), tufts);
  EXPECT_EQ(grass->CanPlaceItemPosList.size(), freeSpots);
  // The lane starts with 29 spots and each obstacle takes one, so three obstacles leave 26.
  // Removing them does not hand their spots back.
  EXPECT_EQ(freeSpots, 29u - obstacles.size());
  for (auto& o : obstacles) EXPECT_FALSE(o->activeSelf());
}

TEST_F(GrassLine1Test, RecyclingReturnsEveryTreeAndObstacleToThePools) {
  cat->Born();
  auto* grass = dynamic_cast<GrassLine1*>(round->CreateLine("GrassLine02", false));
  std::vector<Ref<GameObject>> all = grass->Trees;
  all.insert(all.end(), grass->RandomTress.begin(), grass->RandomTress.end());
  MoveCatTo(100);
  Frame();
  EXPECT_TRUE(round->lines.empty());
  EXPECT_TRUE(grass->Trees.empty());
  EXPECT_TRUE(grass->RandomTress.empty());
  for (auto& o : all) {
    EXPECT_FALSE(o->activeSelf());
    ASSERT_TRUE(o->parent());
    EXPECT_EQ(o->parent()->parent(), &res->gameObject()) << "waiting in its pool's holder";
  }
  // Laid again, the lane object comes back from its pool with a fresh layout.
  round->CurrentBoradDistance = 200;
  // The next lane is laid at this distance, so the cat is moved there too; left far ahead, it
  // would have the lane recycled again.
  MoveCatTo(200);
  LineBase* again = round->CreateLine("GrassLine02", false);
  EXPECT_EQ(again, grass);
  EXPECT_EQ(grass->Trees.size(), 20u);
  // One layout has 5 to 9 tufts. Had the first life's tufts stayed, two layouts would give at
  // least 10.
  EXPECT_LE(CountChildren(grass->gameObject(), "Grass0"), 9);
}

TEST_F(GrassLine1Test, WithFactorOneALaneAveragesOneDriedFish) {
  round->playScore = 2800;
  round->FreshDifficultInfo();
  int fish = 0;
  const int lanes = 400;
  for (int i = 0; i < lanes; ++i) {
    LineBase* lane = round->CreateLine("GrassLine01", true);
    std::vector<CountingItem*> items;
    lane->gameObject().GetComponentsInChildren<CountingItem>(items);
    for (auto* item : items) fish += item->gameObject().name() == "小鱼干";
  }
  // At this score the dried fish factor is 1, so 400 lanes should hold about 400 fish; 340 to 460
  // pass.
  EXPECT_NEAR(fish / float(lanes), 1.0f, 0.15f);
}

}  // namespace
}  // namespace lc::test

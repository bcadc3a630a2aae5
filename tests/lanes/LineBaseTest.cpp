/*
 * Checks what lanes share: when they leave the stream, which spots they offer to pick-ups, and how
 * their item table is turned into objects. Recycling is tested on real templates, by moving the
 * cat and running frames, because a lane watches the cat's distance itself. Grid and item tests
 * use bare lanes whose width and table are set by hand, then call the methods directly. The test
 * dog stands in for real ones, so that kills can be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lanes/GrassLine1.h"
#include "lanes/LineBase.h"
#include "roles/RunDog.h"
#include "run/RunFixture.h"

namespace lc::test {

/// A dog that only counts its deaths; its body volume carries the tag "Dog".
class StandingDog : public RunDog {
 public:
  int deaths = 0;
  bool IsActive() const override { return deaths == 0; }
  void ResetTrasnform() override {}
  void Active() override {}
  void DeadByBoom() override {}
  // Only counts. The dog's object is not removed, so the test can still read the number after the
  // lane has gone.
  void Dead(float) override { ++deaths; }
  bool CanBite() const override { return false; }
  void CatachJi(CatControl&) override {}
  void CatchCat(CatControl&) override {}
  void GetDispel() override {}
};

namespace {

class LineBaseTest : public RunFixture {
 protected:
  /// A plain lane of `width` at z, live in the stream.
  LineBase& PlainLane(int width, float z = 0) {
    GameObject& o = GameObject::Create("Plain", &round->gameObject());
    o.transform().SetPosition({0, 0, z});
    LineBase& lane = o.AddComponent<LineBase>();
    lane.Width = width;
    return lane;
  }
  // Pools are keyed by object name, and the object itself is looked for, not just one of the same
  // name.
  bool Pooled(const GameObject& o) {
    for (auto& ref : res->pools[o.name()])
      if (ref.Get() == &o) return true;
    return false;
  }
};

TEST_F(LineBaseTest, EachLaneRecyclesInTheFirstFrameTheCatIsFarEnoughPast) {
  struct Case {
    const char* name;
    float distance;  // past the far edge
  } cases[] = {{"GrassLine01", 35},
               {"GrassLine02", 35},
               {"CarLine", 35},
               {"CarRoadBorad", 31},
               {"TrainRoad", 34}};
  round->FreshDifficultInfo();
  cat->Born();
  for (auto& c : cases) {
    // Lane and cat start from 100 for every kind, so the stream holds just the lane under test and
    // the distances do not build up from case to case.
    round->CurrentBoradDistance = 100;
    MoveCatTo(100);
    LineBase* lane = round->CreateLine(c.name, false);
    float farEdge = 100 + static_cast<float>(lane->Width);
    EXPECT_FLOAT_EQ(lane->disappearDistance, c.distance) << c.name;

    // A rail lane is 4 m deep, so laid at 100 it ends at 104 and must go at 138. At 137.99 it has
    // to survive two frames; at 138 a single frame must recycle it.
    MoveCatTo(farEdge + c.distance - 0.01f);
    Frames(2);
    ASSERT_EQ(round->lines.size(), 1u) << c.name;
    EXPECT_TRUE(lane->gameObject().activeSelf());

    MoveCatTo(farEdge + c.distance);
    Frame();
    EXPECT_TRUE(round->lines.empty()) << c.name;
    EXPECT_FALSE(lane->isActive);
    EXPECT_FALSE(lane->gameObject().activeSelf());
    EXPECT_TRUE(Pooled(lane->gameObject())) << c.name;
  }
}

TEST_F(LineBaseTest, ALaneReachedWhileTheCatIsDeadIsNeverRecycled) {
  LineBase* lane = round->CreateLine("GrassLine01", false);
  cat->isAlive = false;
  // At 500 the cat is far beyond every recycling distance, so a watch still running after the
  // revival would take the lane away in the next frame.
  MoveCatTo(500);
  Frames(3);
  cat->isAlive = true;  // the watch has ended; a revived cat does not restart it
  Frames(3);
  ASSERT_EQ(round->lines.size(), 1u);
  EXPECT_TRUE(lane->isActive);
  EXPECT_TRUE(lane->gameObject().activeSelf());
}

TEST_F(LineBaseTest, RecyclingGivesBackTheLanesLiveItemsOnly) {
  round->FreshDifficultInfo();
  cat->Born();
  LineBase* lane = round->CreateLine("CarRoadBorad", false);
  // The record reads type, chance, tries: with chance 1, three tries give exactly three coins, as
  // long as there are spots for them.
  lane->ItemGenerationInfoList = {{ItemType::金币, 1, 3}};
  lane->CreateItemOnGround();
  std::vector<CountingItem*> items;
  lane->gameObject().GetComponentsInChildren<CountingItem>(items);
  ASSERT_EQ(items.size(), 0u);  // a 1 m strip has no item spots

  // At 2 m the lane gains one row of spots, so the same table now lays its coins.
  lane->Width = 2;
  lane->CreateItemOnGround();
  lane->gameObject().GetComponentsInChildren<CountingItem>(items);
  ASSERT_EQ(items.size(), 3u);
  items[0]->Berecyle();  // picked up earlier: already back in its pool

  MoveCatTo(200);
  Frame();
  EXPECT_TRUE(round->lines.empty());
  for (auto* item : items) EXPECT_FALSE(item->gameObject().activeSelf());
  // The coin returned early must be in the pool once. Three entries and no error line show that
  // the lane skipped it instead of returning it again.
  EXPECT_EQ(res->pools["金币"].size(), 3u);
  EXPECT_FALSE(log.Contains("要存激活池移除的对象不存在", LogLevel::Error));
}

TEST_F(LineBaseTest, RecyclingKillsEveryDogOnTheLaneAndLaughsOnce) {
  cat->Born();
  round->CurrentBoradDistance = 0;
  round->CreateLine("TrainRoad", false);  // 4 m deep
  auto dog = [&](glm::vec3 at) -> StandingDog& {
    GameObject& o = GameObject::Create("Dog");
    o.transform().SetPosition(at);
    StandingDog& d = o.AddComponent<StandingDog>();
    // The tag and the collider sit on a child while the dog component is on its parent, so the
    // lane has to get from the volume it hits up to the dog.
    GameObject& body = GameObject::Create("Body", &o);
    body.SetTag("Dog");
    body.AddComponent<BoxCollider>().size = {0.6f, 0.8f, 1.0f};
    return d;
  };
  StandingDog& a = dog({-20, 0.5f, 1});
  StandingDog& b = dog({25, 0.5f, 3.5f});
  // The lane covers z 0 to 4. This body reaches from 6.5 to 7.5, past the far edge, and the next
  // dog stands within the depth but too far to the side at x 40.
  StandingDog& past = dog({0, 0.5f, 7});
  StandingDog& aside = dog({40, 0.5f, 2});
  Frame();  // the volumes join the physics world
  MoveCatTo(4 + 34);
  Frame();
  EXPECT_TRUE(round->lines.empty());
  EXPECT_EQ(a.deaths, 1);
  EXPECT_EQ(b.deaths, 1);
  EXPECT_EQ(past.deaths, 0);
  EXPECT_EQ(aside.deaths, 0);
  EXPECT_EQ(scene->hahas, 1);
}

TEST_F(LineBaseTest, TheCatIsInTheLaneAfterTheNearEdgeUpToTheFarEdge) {
  LineBase& lane = PlainLane(3, 10);
  struct Case {
    // The near edge is excluded and the far edge included. Where one lane ends and the next
    // begins, a cat standing exactly on the line is therefore in the earlier lane only.
    float z;
    bool in;
  } cases[] = {{9.9f, false}, {10, false}, {10.01f, true}, {13, true}, {13.01f, false}};
  for (auto& c : cases) {
    MoveCatTo(c.z);
    EXPECT_EQ(lane.PlayerInArea(), c.in) << c.z;
  }
}

TEST_F(LineBaseTest, TheItemGridHasTwoMetreCellsAcrossAndRowsByWidth) {
  struct Case {
    int width;
    std::vector<float> rows;
  } cases[] = {{1, {}}, {2, {1}}, {3, {2}}, {4, {1, 3}}, {5, {2, 4}}, {6, {1, 3, 5}}};
  // Rows count back from the far edge in steps of 2, stopping before 0: width 5 gives 4 and 2,
  // width 4 gives 3 and 1, and width 1 gives none.
  for (auto& c : cases) {
    LineBase& lane = PlainLane(c.width, 20);
    lane.transform().SetPosition({4, 1, 20});
    std::vector<glm::vec3> grid = lane.GetAvailablePosList();
    ASSERT_EQ(grid.size(), 29 * c.rows.size()) << c.width;
    if (grid.empty()) continue;
    size_t r = c.rows.size();
    for (size_t i = 0; i < grid.size(); ++i) {
      // Spots run column by column, with the rows inside each. For width 4, r is 2, so i = 31 is
      // column 15, second row: x 1 plus the lane's 4, z 20 + 3. Columns 0 to 14 cover -29 to -1,
      // and the other 14 cover 1 to 27.
      int column = static_cast<int>(i / r);
      float x = column < 15 ? -29.0f + 2 * column : 1.0f + 2 * (column - 15);
      EXPECT_EQ(grid[i], glm::vec3(4 + x, 1.5f, 20 + c.rows[i % r])) << c.width << " " << i;
    }
  }
  LineBase& narrow = PlainLane(4);
  // Width 4 alone gave 58 spots above; with this height none are left.
  narrow.Height = 3;
  EXPECT_TRUE(narrow.GetAvailablePosList().empty());
}

TEST_F(LineBaseTest, ItemsAppearWithChanceRateTimesTheTierFactor) {
  struct Case {
    float score;
    ItemType type;
    // Tries times chance times the tier's factor for that kind: at score 0, dried fish average 4 *
    // 0.25 * 1.5 = 1.5 per call.
    float expected;  // per lane: 4 tries
  } cases[] = {{0, ItemType::小鱼干, 4 * 0.25f * 1.5f},
               {2800, ItemType::小鱼干, 4 * 0.25f},
               {0, ItemType::大便, 4 * 0.25f * 0.5f}};
  for (auto& c : cases) {
    round->playScore = c.score;
    round->FreshDifficultInfo();
    LineBase& lane = PlainLane(2);
    lane.ItemGenerationInfoList = {{c.type, 0.25f, 4}};
    const int lanes = 500;
    // All 500 calls use the same lane. Each starts from a full set of spots, so the items add up
    // far beyond the 29 spots one call can fill.
    for (int i = 0; i < lanes; ++i) lane.CreateItemOnGround();
    EXPECT_NEAR(CountItems(lane.gameObject()) / float(lanes), c.expected, 0.15f)
        << ItemTypeName(c.type) << " at " << c.score;
  }
}

TEST_F(LineBaseTest, ItemsNeverShareASpotAndStopWhenTheSpotsRunOut) {
  round->FreshDifficultInfo();
  LineBase& lane = PlainLane(2);
  // The 40 sure coins outnumber the 29 spots, so the coins use them all and the dried fish record
  // finds none left.
  lane.ItemGenerationInfoList = {{ItemType::金币, 1, 40}, {ItemType::小鱼干, 1, 5}};
  lane.CreateItemOnGround();
  std::vector<CountingItem*> items;
  lane.gameObject().GetComponentsInChildren<CountingItem>(items);
  ASSERT_EQ(items.size(), 29u);
  std::vector<glm::vec3> spots;
  for (auto* item : items) {
    EXPECT_EQ(item->gameObject().name(), "金币");
    EXPECT_EQ(item->borns, 1);
    spots.push_back(item->transform().position() - glm::vec3(0, 1, 0));
  }
  std::vector<glm::vec3> grid = lane.GetAvailablePosList();
  for (auto& s : spots) EXPECT_NE(std::find(grid.begin(), grid.end(), s), grid.end());
  // A 2 m lane has a single row, so spots differ only in x. Sorting by x puts any equal ones side
  // by side, where adjacent_find sees them.
  std::sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.x < b.x; });
  EXPECT_EQ(std::adjacent_find(spots.begin(), spots.end()), spots.end());
}

TEST_F(LineBaseTest, AMissingPickUpTemplateRetriesItsRecordUntilTheTriesRunOut) {
  round->FreshDifficultInfo();
  res->dic_template.erase("猫罐头");
  LineBase& lane = PlainLane(2);
  lane.ItemGenerationInfoList = {{ItemType::猫罐头, 1, 1}, {ItemType::金币, 1, 1}};
  lane.CreateItemOnGround();
  // The failing record is tried again instead of being skipped, and it uses up the tries. The coin
  // record behind it is never reached, although its chance is 1.
  EXPECT_EQ(CountItems(lane.gameObject()), 0);
  EXPECT_EQ(log.Count("查无此物体：猫罐头"), 12);  // records + 10 tries
}

TEST_F(LineBaseTest, ALaneWithNoTableLaysNothing) {
  // Width 4 offers spots, so the empty table alone accounts for the empty lane.
  LineBase& lane = PlainLane(4);
  lane.CreateItemOnGround();
  EXPECT_EQ(CountItems(lane.gameObject()), 0);
}

}  // namespace
}  // namespace lc::test

#include "platform/assets/ComponentRegistry.h"
LC_REGISTER_COMPONENT(lc::test::StandingDog, "StandingDog");

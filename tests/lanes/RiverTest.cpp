// The river lane on its real templates: the four layouts and their spawn rules, the wood and
// the animals it sends, the pick-ups on its footholds and recycling that returns everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "lanes/Alligator.h"
#include "lanes/Car.h"
#include "lanes/GuiGui.h"
#include "lanes/River.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

// Lays rivers one after another from z = 0 in the tier that SetUp chose. The layout is random, so
// tests that need a certain one ask RiverOfType for it.
class RiverTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    round->FreshDifficultInfo();
    cat->Born();
    MoveCatTo(-20);  // short of every recycling distance
    round->CurrentBoradDistance = 0;
  }
  /// A river laid at the stream's end whose activation drew layout `type`; other draws are
  /// given back and laid again in the same place.
  River& RiverOfType(int type, bool withItem = false) {
    // Remembered because CreateLine moves the end of the stream on; each rejected river is
    // recycled and the end set back, so the river finally kept lies where the first one did.
    float z = round->CurrentBoradDistance;
    for (int i = 0; i < 200; ++i) {
      auto* river = dynamic_cast<River*>(round->CreateLine("River", withItem));
      EXPECT_NE(river, nullptr);
      if (river->Type == type) return *river;
      river->Reycle();
      round->CurrentBoradDistance = z;
    }
    // Records the failure but does not stop the test; the river returned next may have another
    // layout.
    ADD_FAILURE() << "layout " << type << " never drawn";
    return *dynamic_cast<River*>(round->CreateLine("River", withItem));
  }
  template <class T>
  static std::vector<T*> Children(const River& river) {
    std::vector<T*> out;
    river.gameObject().GetComponentsInChildren<T>(out, false);
    return out;
  }
  // Asking for a name that has no pool yet adds an empty one and gives 0.
  size_t Pooled(const std::string& name) { return res->pools[name].size(); }
};

TEST_F(RiverTest, EachLayoutIsDrawnAboutAQuarterOfTheTimeWithItsCurrent) {
  std::map<int, int> layouts;
  int right = 0;
  for (int i = 0; i < 400; ++i) {
    auto* river = dynamic_cast<River*>(round->CreateLine("River", false));
    ASSERT_NE(river, nullptr);
    ++layouts[river->Type];
    EXPECT_EQ(river->Direct, glm::vec3(river->leftOrRight ? 1 : -1, 0, 0));
    EXPECT_GE(river->woodSpeed, round->Easy.WoodSpeed.A);
    EXPECT_LE(river->woodSpeed, round->Easy.WoodSpeed.B);
    right += river->leftOrRight;
    EXPECT_FLOAT_EQ(river->disappearDistance, 35);
    // Recycled and rewound at once, so the 400 draws reuse the same place and no rivers pile up.
    river->Reycle();
    round->CurrentBoradDistance = 0;
  }
  ASSERT_EQ(layouts.size(), 4u);
  for (auto& [type, n] : layouts) {
    EXPECT_GE(type, -1);
    EXPECT_LE(type, 2);
    // With even odds the spread of one layout's count is about 9, so 30 leaves over three times
    // that for chance.
    EXPECT_NEAR(n, 100, 30) << type;
  }
  // Here the spread is 10, and 45 is more than four times that.
  EXPECT_NEAR(right, 200, 45);
}

TEST_F(RiverTest, AStoneRiverHoldsThreeOrFourFootholdsInDistinctCellsAndNothingMoving) {
  // Collects the sizes seen in twelve layouts; both 3 and 4 must turn up by the end.
  std::set<size_t> counts;
  for (int n = 0; n < 12; ++n) {
    River& river = RiverOfType(2);
    ASSERT_GE(river.stoneList.size(), 3u);
    ASSERT_LE(river.stoneList.size(), 4u);
    counts.insert(river.stoneList.size());
    ASSERT_EQ(river.ItemPos.size(), river.stoneList.size());
    std::set<float> xs;
    for (size_t i = 0; i < river.stoneList.size(); ++i) {
      GameObject* stone = river.stoneList[i].Get();
      ASSERT_TRUE(stone && stone->activeSelf());
      EXPECT_TRUE(stone->name() == "GuiGui" || stone->name() == "RiverStone") << stone->name();
      glm::vec3 local = stone->transform().localPosition();
      int x = static_cast<int>(local.x);
      // The cast drops any fraction, so equality proves that x is a whole number.
      EXPECT_EQ(static_cast<float>(x), local.x);
      // Tested against 0, not 1, because the remainder of a negative odd number is -1 in C++.
      EXPECT_TRUE(x % 2 != 0 && x >= -29 && x <= 29) << x;
      EXPECT_FLOAT_EQ(local.y, 0.5f);
      EXPECT_FLOAT_EQ(local.z, 1.5f);
      xs.insert(local.x);
      glm::vec3 w = stone->transform().position();
      // ItemPos runs parallel to stoneList until pick-ups are laid: entry i is the spot above
      // stone i, in world space.
      EXPECT_EQ(river.ItemPos[i], glm::vec3(w.x, 1.5f, w.z));
    }
    // A set drops duplicates, so equal sizes mean that no two footholds share a cell.
    EXPECT_EQ(xs.size(), river.stoneList.size());
    Frames(120);  // a stone river never sends anything
    EXPECT_TRUE(Children<Car>(river).empty());
    EXPECT_TRUE(Children<Alligator>(river).empty());
    river.Reycle();
  }
  EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
}

TEST_F(RiverTest, RandomPosAppendsDistinctValuesAndAtLeastOne) {
  std::vector<int> cells;
  // The upper bound is excluded: -15 to 14 makes 30 values, as many as there are odd positions
  // from -29 to 29 for footholds.
  River::RandomPos(cells, -15, 15, 4);
  EXPECT_EQ(cells.size(), 4u);
  River::RandomPos(cells, -15, 15, 0);  // a count of 0 still appends one
  EXPECT_EQ(cells.size(), 5u);
  // Values already in the list count as taken, so only 25 more fit and the request for 100 ends
  // there.
  River::RandomPos(cells, -15, 15, 100);  // stops once every value is taken
  EXPECT_EQ(cells.size(), 30u);
  EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), 30u);
  // With nothing left to draw, the call must return and add nothing, even though it otherwise
  // appends at least one.
  River::RandomPos(cells, -15, 15, 1);
  EXPECT_EQ(cells.size(), 30u);
}

TEST_F(RiverTest, WoodEntersAtOnceAndDriftsTheWayOfTheCurrentAtTheRiversSpeed) {
  for (int n = 0; n < 6; ++n) {
    River& river = RiverOfType(0);
    float z = river.transform().position().z;
    std::vector<Car*> wood = Children<Car>(river);
    ASSERT_EQ(wood.size(), 1u);
    glm::vec3 p = wood[0]->transform().position();
    EXPECT_NEAR(p.x, river.leftOrRight ? -50 : 50, 0.25f);  // at most one step taken
    EXPECT_FLOAT_EQ(p.y, 0.4f);
    EXPECT_FLOAT_EQ(p.z, z + 1.5f);
    EXPECT_FLOAT_EQ(wood[0]->Speed, river.woodSpeed);
    // A new wood has 40 s to live, less the one frame that may already have passed.
    EXPECT_NEAR(wood[0]->Timer, 40, 1 / 60.0f + 1e-4);
    EXPECT_NEAR(glm::dot(wood[0]->transform().forward(), river.Direct), 1, 1e-5);
    EXPECT_NE(river.woodList.end(),
              std::find(river.woodList.begin(), river.woodList.end(), wood[0]->gameObject().name()));
    // With gaps of 6 s at most, wood enters by 0, 6, 12 and 18 s, which makes four. None is gone
    // yet, because each lives 40 s.
    Frames(60 * 20);
    wood = Children<Car>(river);
    ASSERT_GE(wood.size(), 4u);  // at most 6 s apart
    for (Car* w : wood) {
      EXPECT_FLOAT_EQ(w->Speed, river.woodSpeed);
      EXPECT_NEAR(glm::dot(w->transform().forward(), river.Direct), 1, 1e-5);
      // Every wood has drifted downstream of its entry point.
      EXPECT_GT((w->transform().position().x - (river.leftOrRight ? -50 : 50)) * river.Direct.x, 0);
    }
    river.Reycle();
  }
}

TEST_F(RiverTest, TheNextWoodWaitsAtLeastSpeedTimesThirtyTimesLengthMilliseconds) {
  // The digit in the name is the length; a name without one, like "Raft", counts as 3.
  EXPECT_FLOAT_EQ(River::WoodLength("Wood3"), 3);
  EXPECT_FLOAT_EQ(River::WoodLength("Wood5"), 5);
  EXPECT_FLOAT_EQ(River::WoodLength("Wood8"), 8);
  EXPECT_FLOAT_EQ(River::WoodLength("Raft"), 3);
  for (int n = 0; n < 8; ++n) {
    River& river = RiverOfType(0);
    // For example, at speed 5 a wood of length 8 holds the next one back for 5 * 30 * 8 = 1200 ms.
    float least = river.woodSpeed * 30 * River::WoodLength(Children<Car>(river)[0]->gameObject().name());
    int frames = 0;
    // The cap of 7 s lies past the longest gap, so the loop ends even if no second wood comes.
    while (Children<Car>(river).size() < 2 && frames < 60 * 7) {
      Frame();
      ++frames;
    }
    // One frame of slack, about 16.7 ms, because arrivals are only noticed at frame ends.
    EXPECT_GE(frames * 1000.0f / 60, least - 1000.0f / 60);
    EXPECT_LE(frames * 1000.0f / 60, 6000 + 1000.0f / 60);
    river.Reycle();
  }
}

TEST_F(RiverTest, AnimalsOfOneActivationShareDirectionAndSpeedWhateverTheCurrent) {
  int against = 0;
  for (int n = 0; n < 8; ++n) {
    River& river = RiverOfType(1);
    EXPECT_GE(river.AlligatorSpeed, 5);
    EXPECT_LE(river.AlligatorSpeed, 10);
    std::vector<Alligator*> first = Children<Alligator>(river);
    ASSERT_EQ(first.size(), 1u);
    glm::vec3 p = first[0]->transform().position();
    float z = river.transform().position().z;
    // True means that the animal enters at x = -50 and swims towards +X, the same sense as
    // leftOrRight has for the wood.
    EXPECT_NEAR(p.x, river.AlligatorDirect ? -50 : 50, 0.25f);
    EXPECT_FLOAT_EQ(p.y, 0.4f);
    EXPECT_FLOAT_EQ(p.z, z + 1.5f);
    // Even at the longest gap, animals enter at 0, 10 and 20 s; with 25 s to live, the first is
    // still there to be counted.
    Frames(60 * 21);  // 5 to 10 s apart: at least two more
    std::vector<Alligator*> animals = Children<Alligator>(river);
    ASSERT_GE(animals.size(), 3u);
    for (Alligator* a : animals) {
      EXPECT_FLOAT_EQ(a->Speed, river.AlligatorSpeed);
      EXPECT_EQ(a->direct, glm::vec3(river.AlligatorDirect ? 1 : -1, 0, 0));
      // The animal's own +X axis points the way it swims.
      EXPECT_NEAR(glm::dot(a->transform().right(), a->direct), 1, 1e-5);
      EXPECT_EQ(a->gameObject().name(), "Alligator");  // the Easy tier has no hippos
    }
    // The animals' direction is drawn apart from the current, so some of the eight rivers should
    // have them swimming against it.
    against += river.AlligatorDirect != river.leftOrRight;
    river.Reycle();
  }
  EXPECT_GT(against, 0);
}

TEST_F(RiverTest, WithHippoRateOneHalfAboutHalfTheAnimalsAreHippos) {
  // Set directly, without going through the score, and before the river is laid, so its first
  // animal already comes from this tier.
  round->CurrentDifficult = &round->Hard;
  ASSERT_FLOAT_EQ(round->Hard.HeMaRate, 0.5f);
  River& river = RiverOfType(1);
  std::map<std::string, int> kinds;
  // Each animal is counted once, in the frame it appears: its timer then reads 25 - 1/60, above
  // the limit of 25 - 1.5/60, and one frame later it reads 25 - 2/60, below it.
  for (int f = 0; f < 60 * 400; ++f) {
    // An animal sent in this frame has taken one step of its 25 s.
    for (Alligator* a : Children<Alligator>(river))
      if (a->Timer > 25 - 1.5f / 60) ++kinds[a->gameObject().name()];
    Frame();
  }
  int total = kinds["Alligator"] + kinds["HeMa"];
  // Enough animals for the share to mean something: with 40 the spread is about 0.08, against a
  // tolerance of 0.2.
  ASSERT_GE(total, 40);
  EXPECT_NEAR(kinds["HeMa"] / static_cast<float>(total), 0.5f, 0.2f);
  river.Reycle();
}

TEST_F(RiverTest, ItemsSitOnlyAboveFootholdsAtHeightTwoOneOfEachKindAtMost) {
  int placed = 0;
  for (int n = 0; n < 10; ++n) {
    River& stones = RiverOfType(2);
    // The river was laid without items, so raising the rates now makes the call below the only
    // source of pick-ups.
    for (auto& row : stones.ItemGenerationInfoList) row.Rate = 1;  // every try succeeds
    size_t footholds = stones.stoneList.size();
    stones.CreateItemOnGround();
    std::vector<CountingItem*> items = Children<CountingItem>(stones);
    // Four rows, one item each, as long as footholds last.
    ASSERT_EQ(items.size(), std::min<size_t>(4, footholds));
    std::set<std::string> kinds;
    std::set<float> spots;
    for (CountingItem* item : items) {
      glm::vec3 p = item->transform().position();
      lc::GameObject* foothold = nullptr;
      for (auto& s : stones.stoneList) {
        glm::vec3 w = s->transform().position();
        // Matched by x and z only, since an item's height depends on the kind of foothold under
        // it.
        if (std::abs(w.x - p.x) < 1e-4f && std::abs(w.z - p.z) < 1e-4f) foothold = s.Get();
      }
      ASSERT_TRUE(foothold);
      if (foothold->GetComponent<GuiGui>()) {
        // Dropped at 2 m it would fall through a turtle under water: it lies on the shell's
        // model and goes down and up with it.
        EXPECT_EQ(item->transform().parent(), foothold->transform().Find("Model"));
      } else {
        EXPECT_FLOAT_EQ(p.y, 2);  // dropped above the stone, lands on it
      }
      spots.insert(p.x);
      kinds.insert(item->gameObject().name());
      EXPECT_TRUE(item->gameObject().activeSelf());
    }
    EXPECT_EQ(spots.size(), items.size());
    // Each row yields one item at most, so no kind may appear twice.
    EXPECT_EQ(kinds.size(), items.size());
    // A spot is used up by its item: four footholds and four items leave none.
    EXPECT_EQ(stones.ItemPos.size(), footholds - items.size());
    placed += static_cast<int>(items.size());
    stones.Reycle();
  }
  EXPECT_GT(placed, 0);

  for (int type : {-1, 0, 1}) {
    // The same pooled river, laid again with another layout, carries nothing.
    River& other = RiverOfType(type, true);
    // With certain rates, an empty river can only mean that there were no spots, so those of an
    // earlier stone layout must have been cleared.
    for (auto& row : other.ItemGenerationInfoList) row.Rate = 1;
    other.CreateItemOnGround();
    EXPECT_TRUE(other.ItemPos.empty());
    EXPECT_TRUE(Children<CountingItem>(other).empty()) << type;
    other.Reycle();
  }
}

TEST_F(RiverTest, RecyclingGivesBackWoodAnimalsStonesAndTurtlesAtOnceAndStopsSpawning) {
  River& wood = RiverOfType(0);
  River& animals = RiverOfType(1);
  River& stones = RiverOfType(2);
  // Time for the wood and the animals to have at least two each on the water.
  Frames(60 * 12);
  size_t woods = Children<Car>(wood).size(), beasts = Children<Alligator>(animals).size();
  size_t footholds = stones.stoneList.size();
  ASSERT_GE(woods, 2u);
  ASSERT_GE(beasts, 2u);
  // Taken as a baseline, because the pools already hold the rivers that RiverOfType rejected and
  // what they gave back.
  size_t pooledBefore = Pooled("Wood3") + Pooled("Wood5") + Pooled("Wood8") +
                        Pooled("Alligator") + Pooled("HeMa") + Pooled("RiverStone") +
                        Pooled("GuiGui") + Pooled("River");

  // The stone river was laid last and lies furthest on, so a cat 35 m past its 3 m depth is past
  // the other two as well.
  MoveCatTo(stones.transform().position().z + 3 + 35);  // past all three
  Frame();
  EXPECT_TRUE(round->lines.empty());
  EXPECT_TRUE(Children<Car>(wood).empty());
  EXPECT_TRUE(Children<Alligator>(animals).empty());
  EXPECT_TRUE(stones.stoneList.empty());
  size_t pooledAfter = Pooled("Wood3") + Pooled("Wood5") + Pooled("Wood8") + Pooled("Alligator") +
                       Pooled("HeMa") + Pooled("RiverStone") + Pooled("GuiGui") + Pooled("River");
  // The 3 are the rivers themselves. With three woods, two animals and three footholds, the pools
  // must grow by 11, so something lost or given back twice would change the sum.
  EXPECT_EQ(pooledAfter, pooledBefore + woods + beasts + footholds + 3);
  for (const char* name : {"Wood3", "Wood5", "Wood8", "Alligator", "RiverStone", "GuiGui"})
    for (auto& o : res->pools[name]) EXPECT_FALSE(o->activeSelf()) << name;

  // Twelve seconds outlast the longest gap of either kind, 6 s for wood and 10 s for animals, so a
  // loop still running would have sent something.
  Frames(60 * 12);  // the cancelled spawn loops send nothing more
  EXPECT_TRUE(Children<Car>(wood).empty());
  EXPECT_TRUE(Children<Alligator>(animals).empty());
}

}  // namespace
}  // namespace lc::test

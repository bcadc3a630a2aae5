/*
 * Checks how a run lays its lanes, keeps score, picks its tier and plays the road sound. The block
 * tests call AddMap directly, with no frames in between, and pin mapWeight to one kind so that
 * just the block's length and the no-repeat rule are in play. The tests of score, growth and sound
 * call StartGame, move the cat by hand and then run frames, because the run's tasks do their work
 * there. Random draws start from the fixture's fixed seed, so the sampled sizes and counts repeat
 * from run to run.
 */
#include <gtest/gtest.h>

#include <map>

#include "lanes/CarBorn.h"
#include "lanes/GrassLine1.h"
#include "run/RoundControl.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class RoundControlTest : public RunFixture {
 protected:
  /// Lays one block and returns the template names it added.
  std::vector<std::string> Block() {
    // The old count marks where the new names start. This holds because AddMap appends and no
    // frame runs in between to recycle older lanes.
    size_t before = round->lines.size();
    round->AddMap();
    std::vector<std::string> names = LaneNames();
    return {names.begin() + static_cast<long>(before), names.end()};
  }
  // Leaves one kind with any weight. The tests below use 0 for road, 1 for grass, 2 for rail and 3
  // for river.
  void OnlyKind(int kind) {
    round->mapWeight.assign(5, 0);
    round->mapWeight[static_cast<size_t>(kind)] = 1;
  }
};

TEST_F(RoundControlTest, ANewRunLaysSixClearAlternatingGrassLanesWithOneMushroom) {
  round->PrePosNum = -10;  // keep the distance task from appending a block
  round->StartGame();

  EXPECT_TRUE(log.Contains("StartGame"));
  EXPECT_TRUE(round->isActive);
  EXPECT_EQ(LaneNames(), (std::vector<std::string>{"GrassLine01", "GrassLine02", "GrassLine01",
                                                   "GrassLine02", "GrassLine01", "GrassLine02"}));
  EXPECT_EQ(round->GrassNum, 6);
  float widths = 0;
  for (size_t i = 0; i < round->lines.size(); ++i) {
    auto* grass = dynamic_cast<GrassLine1*>(round->lines[i].Get());
    ASSERT_NE(grass, nullptr);
    // A lane's position is its near edge, so it equals the start at -16 plus the widths of the
    // lanes before it.
    EXPECT_FLOAT_EQ(grass->transform().position().z, -16 + widths);
    widths += static_cast<float>(grass->Width);
    EXPECT_TRUE(grass->RandomTress.empty()) << i;
    EXPECT_EQ(grass->Trees.size(), 20u) << i;
    EXPECT_EQ(CountItems(grass->gameObject()), i == 0 ? 1 : 0) << i;
  }
  EXPECT_FLOAT_EQ(round->CurrentBoradDistance, -16 + widths);

  std::vector<CountingItem*> items;
  round->lines[0]->gameObject().GetComponentsInChildren<CountingItem>(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->gameObject().name(), "灵感菇");
  EXPECT_EQ(items[0]->borns, 1);
  EXPECT_EQ(items[0]->transform().position(), round->lines[0]->transform().position());

  EXPECT_EQ(cat->transform().position(), glm::vec3(0, 2, 5));
  EXPECT_EQ(cat->borns, 1);
  EXPECT_EQ(ui->hides, 1);
  EXPECT_EQ(round->CurrentDifficult, &round->Easy);
}

TEST_F(RoundControlTest, RoadBlocksHaveFourToTwelveRoadsWithStripsAndNeverFollowThemselves) {
  // StartGame is not called here, so the tier is set from the score by hand before any road is
  // laid.
  round->FreshDifficultInfo();
  OnlyKind(0);
  std::map<int, int> sizes;
  for (int b = 0; b < 60; ++b) {
    std::vector<std::string> road = Block();
    // Strips lie between roads, so n roads make 2n - 1 lanes: 7 names give 4 roads and 23 give 12.
    int n = static_cast<int>(road.size() + 1) / 2;
    ASSERT_GE(n, 4);
    ASSERT_LE(n, 12);
    for (size_t i = 0; i < road.size(); ++i)
      ASSERT_EQ(road[i], i % 2 == 0 ? "CarLine" : "CarRoadBorad") << i;
    EXPECT_EQ(round->lastmap, "CarLine");
    ++sizes[n];

    // The weights still allow just road, but a road may not follow a road, so this call lays a
    // single grass lane instead.
    std::vector<std::string> grass = Block();
    ASSERT_EQ(grass.size(), 1u);
    EXPECT_EQ(grass[0].rfind("GrassLine0", 0), 0u);
    EXPECT_EQ(round->lastmap, grass[0]);
  }
  // The map is sorted by size, so its two ends are the smallest and largest block seen. Both
  // limits must really occur, not merely hold.
  EXPECT_EQ(sizes.begin()->first, 4);
  EXPECT_EQ(sizes.rbegin()->first, 12);
}

TEST_F(RoundControlTest, RailBlocksHaveOneToFiveLanesAndNeverFollowThemselves) {
  OnlyKind(2);
  std::map<size_t, int> sizes;
  for (int b = 0; b < 40; ++b) {
    std::vector<std::string> rail = Block();
    ASSERT_GE(rail.size(), 1u);
    ASSERT_LE(rail.size(), 5u);
    for (auto& name : rail) ASSERT_EQ(name, "TrainRoad");
    EXPECT_EQ(round->lastmap, "TrainRoad");
    ++sizes[rail.size()];
    // As with roads, a single grass lane stands in when rail would follow rail.
    std::vector<std::string> grass = Block();
    ASSERT_EQ(grass.size(), 1u);
    EXPECT_EQ(round->lastmap, grass[0]);
  }
  EXPECT_EQ(sizes.begin()->first, 1u);
  EXPECT_EQ(sizes.rbegin()->first, 5u);
}

TEST_F(RoundControlTest, GrassBlocksAlternateTemplatesByCountAndNameTheLastOne) {
  OnlyKind(1);
  for (int b = 0; b < 15; ++b) {
    int before = round->GrassNum;
    std::vector<std::string> grass = Block();
    ASSERT_GE(grass.size(), 1u);
    ASSERT_LE(grass.size(), 5u);
    for (size_t i = 0; i < grass.size(); ++i)
      EXPECT_EQ(grass[i], (before + static_cast<int>(i)) % 2 ? "GrassLine02" : "GrassLine01");
    EXPECT_EQ(round->GrassNum, before + static_cast<int>(grass.size()));
    EXPECT_EQ(round->lastmap, grass.back());
  }
}

TEST_F(RoundControlTest, RiverBlocksHaveTwoToFiveLanesAndMayFollowThemselves) {
  round->FreshDifficultInfo();
  OnlyKind(3);
  std::map<size_t, int> sizes;
  for (int b = 0; b < 40; ++b) {
    // No grass block is taken in between, so all 40 calls in a row must give river.
    std::vector<std::string> river = Block();
    ASSERT_GE(river.size(), 2u);
    ASSERT_LE(river.size(), 5u);
    for (auto& name : river) ASSERT_EQ(name, "River");
    EXPECT_EQ(round->lastmap, "River");
    ++sizes[river.size()];
  }
  EXPECT_EQ(sizes.begin()->first, 2u);
  EXPECT_EQ(sizes.rbegin()->first, 5u);
}

TEST_F(RoundControlTest, LanesFollowOneAnotherWithoutGapsAndTheStreamEndsAtTheLastFarEdge) {
  round->FreshDifficultInfo();
  for (int b = 0; b < 30; ++b) round->AddMap();
  // No frame has run, so nothing has been recycled and the first lane still starts at -16.
  float z = -16;
  for (auto& line : round->lines) {
    EXPECT_FLOAT_EQ(line->transform().position().z, z) << line->gameObject().name();
    EXPECT_TRUE(line->gameObject().activeSelf());
    EXPECT_TRUE(line->isActive);
    z += static_cast<float>(line->Width);
  }
  EXPECT_FLOAT_EQ(round->CurrentBoradDistance, z);
}

TEST_F(RoundControlTest, BlockKindsAreDrawnInProportionToTheirWeights) {
  std::map<std::string, int> counts;
  // The weights add up to 47.2, so 47200 draws should give each kind 1000 times its weight, such
  // as 15000 for CarLine. The allowance of 350 is about three and a half standard deviations for
  // that kind, the widest spread of the five.
  const int draws = 47200;
  for (int i = 0; i < draws; ++i) ++counts[round->GetMapName()];
  const std::map<std::string, float> weights{
      {"CarLine", 15}, {"Grass", 8}, {"TrainRoad", 10}, {"River", 12}, {"Ground", 2.2f}};
  for (auto& [kind, w] : weights) EXPECT_NEAR(counts[kind], w * 1000, 350) << kind;
}

TEST_F(RoundControlTest, AnUnknownLaneTemplateLogsAndLaysNothing) {
  EXPECT_EQ(round->CreateLine("NoSuchLane", true), nullptr);
  EXPECT_TRUE(log.Contains("查无此物体：NoSuchLane", LogLevel::Error));
  EXPECT_TRUE(round->lines.empty());
  // The stream's end has not moved, so a failed lane leaves no gap for the next one.
  EXPECT_FLOAT_EQ(round->CurrentBoradDistance, -16);
}

TEST_F(RoundControlTest, RemovingALaneTwiceLeavesTheListAsAfterTheFirstTime) {
  LineBase* a = round->CreateLine("GrassLine01", false);
  LineBase* b = round->CreateLine("GrassLine02", false);
  round->RemoveLineFromList(a);
  // The lane is no longer listed; the second call must not take b out in its place.
  round->RemoveLineFromList(a);
  ASSERT_EQ(round->lines.size(), 1u);
  EXPECT_EQ(round->lines[0].Get(), b);
}

// Score and tiers ------------------------------------------------------------------------------

TEST_F(RoundControlTest, TheScoreIsTheFurthestZLessFiveAndNeverFalls) {
  round->StartGame();
  // At 12.5 the score is 12.5 - 5 = 7.5. Stepping back to 8 would give 3, so 7.5 stays, and -3
  // likewise leaves 35.
  struct Step {
    float z, score;
  } steps[] = {{5, 0}, {3, 0}, {12.5f, 7.5f}, {8, 7.5f}, {40, 35}, {-3, 35}};
  for (auto& s : steps) {
    MoveCatTo(s.z);
    Frame();
    EXPECT_FLOAT_EQ(round->playScore, s.score) << s.z;
    EXPECT_FLOAT_EQ(ui->score, s.score) << s.z;
    // Unlike the score, this distance follows the cat backwards too.
    EXPECT_FLOAT_EQ(round->PlayerForwardDistance, s.z + static_cast<float>(round->PrePosNum));
  }
}

TEST_F(RoundControlTest, TheTierFollowsTheScoreThresholds) {
  // Values sit just below and exactly on 300, 900, 1800 and 2800: a tier begins at its threshold,
  // inclusive.
  struct Case {
    float score;
    DifficultInfo RoundControl::*tier;
    const char* title;
  } cases[] = {{0, &RoundControl::Easy, "简单"},
               {299.9f, &RoundControl::Easy, "简单"},
               {300, &RoundControl::Middle, "中等"},
               {899.9f, &RoundControl::Middle, "中等"},
               {900, &RoundControl::Hard, "困难"},
               {1799, &RoundControl::Hard, "困难"},
               {1800, &RoundControl::NightMare, "噩梦"},
               {2799.9f, &RoundControl::NightMare, "噩梦"},
               {2800, &RoundControl::ISeeYou, "我看见你了"},
               {1e6f, &RoundControl::ISeeYou, "我看见你了"}};
  for (auto& c : cases) {
    round->playScore = c.score;
    round->FreshDifficultInfo();
    EXPECT_EQ(round->CurrentDifficult, &(round->*c.tier)) << c.score;
    EXPECT_EQ(round->CurrentDifficult->Title, c.title);
  }
}

TEST_F(RoundControlTest, TheDistanceTaskGrowsTheStreamOneBlockPerFrameUntilTheCatDies) {
  round->StartGame();
  // This puts the score at 600 - 5 = 595, inside Middle, and leaves the stream's end far behind
  // the cat.
  MoveCatTo(600);
  float before = round->CurrentBoradDistance;
  Frame();
  float afterOne = round->CurrentBoradDistance;
  EXPECT_GT(afterOne, before);
  // One block per frame: a block is at most 23 lanes of at most 4 m.
  EXPECT_LE(afterOne - before, 23 * 4);
  // The cap of 400 frames ends the loop even if the stream stops growing; the check after it then
  // fails.
  for (int i = 0; i < 400 && round->CurrentBoradDistance < 640; ++i) Frame();
  EXPECT_GE(round->CurrentBoradDistance, 640);
  EXPECT_EQ(round->CurrentDifficult, &round->Middle);

  cat->isAlive = false;
  // One frame passes after the death before the values are noted, so that the later move is
  // measured against a run that has already stopped.
  Frame();
  float score = round->playScore;
  float end = round->CurrentBoradDistance;
  MoveCatTo(2000);
  Frames(5);
  EXPECT_FLOAT_EQ(round->playScore, score);
  EXPECT_FLOAT_EQ(round->CurrentBoradDistance, end);
}

TEST_F(RoundControlTest, TheRoadSoundStartsWithTheFirstRoadAndStopsAfterTheLastIsRecycled) {
  round->PrePosNum = -10;
  round->StartGame();
  Frame();
  EXPECT_EQ(scene->Count("??????????"), 0);

  OnlyKind(0);
  // The forward distance becomes 5 + 30 = 35, beyond the six opening lanes, which end at 8 at
  // most.
  round->PrePosNum = 30;  // the next pass lays a road block
  Frame();
  ASSERT_GT(round->lines.size(), 6u);
  // One request serves the whole block, although it holds at least four roads.
  EXPECT_EQ(scene->Count("??????????"), 1);

  // Walk far past every lane: they recycle, and the next pass finds no road.
  round->mapWeight = {0, 1, 0, 0, 0};
  // Keeps the forward distance far behind the stream's end, so the cat's long jump does not call
  // for new lanes.
  round->PrePosNum = -10000;
  MoveCatTo(round->CurrentBoradDistance + 100);
  Frames(3);
  for (auto& line : round->lines) EXPECT_EQ(dynamic_cast<CarBorn*>(line.Get()), nullptr);
  EXPECT_FALSE(round->CarLineAB);
}

}  // namespace
}  // namespace lc::test

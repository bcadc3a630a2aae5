// Lane descriptions on the real templates: each kind tells what a crosser meets now (and never a
// draw it has not shown), and brings the rule that judges it.
#include <gtest/gtest.h>

#include <cmath>

#include "lanes/CarBorn.h"
#include "lanes/GrassLine1.h"
#include "lanes/LaneDescription.h"
#include "lanes/River.h"
#include "lanes/TrainLine.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

// The live cat waits at -20, short of the lanes laid from 0 on, so none is recycled while time
// runs. The cat_ member is a separate set of figures handed to the judge. Describe must replace
// what d held before, as several tests fill it repeatedly.
class LaneDescriptionTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    round->FreshDifficultInfo();
    cat->Born();
    MoveCatTo(-20);
    round->CurrentBoradDistance = 0;
  }
  template <class T>
  T& Lay(const std::string& name) {
    T* lane = dynamic_cast<T*>(round->CreateLine(name, false));
    EXPECT_NE(lane, nullptr) << name;
    return *lane;
  }
  // The layout is drawn at random, so rivers are laid and recycled until the wanted one turns up.
  // After 200 misses the test is marked failed and some river is returned, since the caller needs
  // a reference.
  River& RiverOfType(int type) {
    const float z = round->CurrentBoradDistance;
    for (int i = 0; i < 200; ++i) {
      River& river = Lay<River>("River");
      if (river.Type == type) return river;
      river.Reycle();
      // Laying moved the distance on. Without putting it back, the accepted river would lie beyond
      // a gap left by the rejected ones.
      round->CurrentBoradDistance = z;
    }
    ADD_FAILURE() << "layout " << type << " never drawn";
    return Lay<River>("River");
  }
  void Seconds(float s) {
    for (int f = 0; f < int(s * 60); ++f) Frame();
  }
  FairnessCat cat_;
  LaneDescription d;
};

TEST_F(LaneDescriptionTest, ARoadTellsItsCarsAndWhereTheNextComeFromButNotWhen) {
  CarBorn& road = Lay<CarBorn>("CarLine");
  Seconds(0.5f);
  road.Describe(d);
  EXPECT_STREQ(d.kind, "CarLine");
  ASSERT_TRUE(d.road.present);
  // Cars that drive left (-1) enter from the right edge, at +50, and the others from -50. Only the
  // shortest gap is told, not the one drawn.
  const float way = road.LeftOrRight ? -1.0f : 1.0f;
  EXPECT_FLOAT_EQ(d.road.vx, way * road.speed);
  EXPECT_FLOAT_EQ(d.road.fromX, -way * 50);
  EXPECT_FLOAT_EQ(d.road.minGap, round->CurrentDifficult->CarBornIntervalRange.A);
  ASSERT_FALSE(d.cars.empty()) << "the first car is sent at once";
  for (const LaneMover& car : d.cars) {
    EXPECT_FLOAT_EQ(car.vx, way * road.speed);
    EXPECT_GE(car.box.min.z, d.z0);
    EXPECT_LE(car.box.max.z, d.z1);
  }
  ASSERT_NE(d.judge, nullptr);
  FairnessVerdict v = d.judge(d, {}, cat_);
  EXPECT_NE(v.why.find("m/s at least"), std::string::npos) << v.why;
}

TEST_F(LaneDescriptionTest, ARailLaneShowsItsTrainOnlyOnceTheLightIsOn) {
  TrainLine& rail = Lay<TrainLine>("TrainRoad");
  rail.Describe(d);
  EXPECT_EQ(d.rail.light, RailLight::Dark);
  EXPECT_TRUE(d.train.empty()) << "a dark light tells nothing of the train";
  EXPECT_FLOAT_EQ(d.rail.parkDistance, 70);
  EXPECT_GT(d.rail.trainLength, 40);
  EXPECT_FLOAT_EQ(d.rail.warning, 1);
  // Ends the random wait, so the next frame switches the light on. The warning then lasts 1 s,
  // which the 1.1 s below outlasts.
  rail.Interval = 0;
  Frame();
  rail.Describe(d);
  EXPECT_EQ(d.rail.light, RailLight::Warning);
  ASSERT_FALSE(d.train.empty());
  const float way = rail.LeftOrRight ? -1.0f : 1.0f;
  for (const LaneMover& m : d.train) EXPECT_FLOAT_EQ(m.vx, way * rail.Speed);
  Seconds(1.1f);
  rail.Describe(d);
  EXPECT_EQ(d.rail.light, RailLight::Running);
}

TEST_F(LaneDescriptionTest, ARiverTellsWhatFloatsOnItAndWhereItKills) {
  River& wood = RiverOfType(0);
  Seconds(0.2f);
  wood.Describe(d);
  EXPECT_TRUE(d.water.present);
  EXPECT_FALSE(d.water.open);
  EXPECT_FLOAT_EQ(d.water.current, wood.Direct.x);
  ASSERT_FALSE(d.footholds.empty());
  for (const LaneMover& m : d.footholds) EXPECT_FLOAT_EQ(m.vx, wood.Direct.x * wood.woodSpeed);
  ASSERT_EQ(d.deadly.size(), 2u);
  // The smaller of the two distances is the box's side nearer the middle: a box from -35 to -29
  // gives 29 and passes.
  for (const LaneBox& b : d.deadly) EXPECT_GE(std::min(std::abs(b.min.x), std::abs(b.max.x)), 29);

  River& stones = RiverOfType(2);
  stones.Describe(d);
  ASSERT_FALSE(d.footholds.empty());
  for (const LaneMover& m : d.footholds) EXPECT_EQ(m.vx, 0);
}

TEST_F(LaneDescriptionTest, OpenWaterIsJudgedAsOneSwimAcrossTheRiversBeforeIt) {
  LaneDescription first, second;
  RiverOfType(-1).Describe(first);
  RiverOfType(-1).Describe(second);
  ASSERT_TRUE(second.water.open);
  cat_.swimSeconds = 100;
  const float alone = second.judge(second, {}, cat_).slack;
  const float joined =
      second.judge(second, std::span<const LaneDescription>(&first, 1), cat_).slack;
  // The swim starts at the first river's near edge, so its width costs extra time: 4 m at 8 m/s
  // would take 0.5 s off the slack.
  EXPECT_NEAR(alone - joined, first.width / cat_.walkSpeed, 1e-4);
}

TEST_F(LaneDescriptionTest, AGrassLaneTellsItsObstaclesAndTheirWidestOpening) {
  GrassLine1& grass = Lay<GrassLine1>("GrassLine01");
  grass.Describe(d);
  EXPECT_STREQ(d.kind, "Grass");
  EXPECT_EQ(d.solids.size(), grass.RandomTress.size());
  EXPECT_GT(d.judge(d, {}, cat_).slack, 0);
  // No opening in the lane admits a cat 61 m wide, so the slack turns negative.
  cat_.width = 61;
  EXPECT_LT(d.judge(d, {}, cat_).slack, 0);
}

}  // namespace
}  // namespace lc::test

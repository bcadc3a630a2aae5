/*
 * Steps a train lane through its light cycle one simulated frame at a time and checks the light,
 * the train's place and the sounds as it changes. The fixture moves the cat to -20 and resets the
 * round's distance before it creates the lane, and the tests then wait on `lightState`. Waits are
 * chained, so each measured time starts at the frame where the previous wait ended.
 */
#include <gtest/gtest.h>

#include "lanes/TrainLine.h"
#include "platform/animation/Animator.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class TrainLineTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    cat->Born();
    MoveCatTo(-20);
    round->CurrentBoradDistance = 0;
    rail = dynamic_cast<TrainLine*>(round->CreateLine("TrainRoad", false));
    ASSERT_NE(rail, nullptr);
  }
  /// Frames until the light shows `state`; the seconds that took, or -1 after `limit` s.
  float Until(const std::string& state, float limit = 30) {
    // The first check comes after a frame, so a state that is still showing is reported as 1/60 s,
    // not 0.
    for (int f = 1; f <= limit * 60; ++f) {
      Frame();
      if (rail->lightState == state) return f / 60.0f;
    }
    return -1;
  }
  float TrainX() { return rail->MyTrain->transform().position().x; }
  TrainLine* rail = nullptr;
};

TEST_F(TrainLineTest, EachCycleWarnsForOneSecondThenPassesForThree) {
  float side = rail->LeftOrRight ? 1.0f : -1.0f;
  EXPECT_EQ(rail->lightState, "Normal");
  EXPECT_EQ(rail->MyTrain->parent(), &rail->gameObject());
  EXPECT_EQ(rail->MyTrain->transform().position(), glm::vec3(70 * side, -0.5f, 2));
  EXPECT_NEAR(rail->MyTrain->transform().forward().x, -side, 1e-5);

  float first = Until("Prepare");
  // The first wait is half of the usual interval; later ones take it whole, as the gap below
  // shows.
  EXPECT_GE(first, rail->MinInterval * 0.5f);
  EXPECT_LE(first, rail->MaxInterval * 0.5f + 1.0f / 60);
  EXPECT_TRUE(rail->trainIsRunning);
  Frame();
  EXPECT_TRUE(rail->SingalLight->GetCurrentAnimatorStateInfo(0).IsName("Prepare"));
  EXPECT_EQ(scene->Count("火车警告"), 1);
  EXPECT_EQ(scene->Count("火车经过"), 0);

  // The extra frame above already used 1/60 s of the warning, so it is added back.
  float warning = Until("TrainRun") + 1.0f / 60;
  EXPECT_NEAR(warning, 1.0f, 2.0f / 60);
  EXPECT_EQ(scene->Count("火车经过"), 1);
  // At 90 units a second one frame is 1.5 units, so from side 1 the train is at 68.5.
  EXPECT_NEAR(TrainX(), 70 * side - side * 90 / 60.0f, 1e-3);  // its first step is taken

  float passing = Until("Normal");
  EXPECT_NEAR(passing, 3.0f, 2.0f / 60);
  // Three seconds at 90 units cover 270; the tolerance of 3 allows two frames of travel.
  EXPECT_NEAR(TrainX(), 70 * side - side * 270, 3);
  EXPECT_FALSE(rail->trainIsRunning);
  EXPECT_EQ(scene->Count("火车鸣笛"), 0);

  // The train waits where it stopped; the next warning puts it back.
  float gap = Until("Prepare");
  EXPECT_GE(gap, rail->MinInterval - 1.0f / 60);
  EXPECT_LE(gap, rail->MaxInterval + 1.0f / 60);
  EXPECT_EQ(rail->MyTrain->transform().position(), glm::vec3(70 * side, -0.5f, 2));
  EXPECT_EQ(scene->Count("火车警告"), 2);
}

TEST_F(TrainLineTest, TheHornSoundsOnlyForACatOnTheLaneWhenThePassingStarts) {
  ASSERT_GT(Until("Prepare"), 0);
  cat->transform().SetPosition({0, 0.5f, 2});
  ASSERT_GT(Until("TrainRun"), 0);
  EXPECT_TRUE(rail->catIn);
  EXPECT_EQ(scene->Count("火车鸣笛"), 1);

  MoveCatTo(-20);
  ASSERT_GT(Until("Normal"), 0);
  EXPECT_FALSE(rail->catIn);
  ASSERT_GT(Until("TrainRun"), 0);
  cat->transform().SetPosition({0, 0.5f, 2});  // entering during the passing
  ASSERT_GT(Until("Normal"), 0);
  EXPECT_EQ(scene->Count("火车鸣笛"), 1);
}

TEST_F(TrainLineTest, RecyclingDuringTheWarningStopsTheCycle) {
  ASSERT_GT(Until("Prepare"), 0);
  // Kept separately because recycling clears the lane's own reference.
  Ref<GameObject> train = rail->MyTrain;
  MoveCatTo(100);
  Frame();
  EXPECT_TRUE(round->lines.empty());
  EXPECT_FALSE(rail->MyTrain);
  EXPECT_FALSE(train->activeSelf());
  EXPECT_EQ(res->pools["Train"].size(), 1u);
  // Five seconds outlast the one second warning and the three second passing, so a cycle still
  // running would have shown itself.
  Frames(5 * 60);
  EXPECT_EQ(scene->Count("火车经过"), 0);
  EXPECT_EQ(rail->lightState, "Prepare");
}

TEST_F(TrainLineTest, TheWarningLightStandsAtARandomPlaceAlongTheNearEdge) {
  float lo = 100, hi = -100;
  for (int i = 0; i < 40; ++i) {
    auto* lane = dynamic_cast<TrainLine*>(round->CreateLine("TrainRoad", false));
    glm::vec3 p = lane->SingalLight->transform().localPosition();
    EXPECT_GE(p.x, -15);
    EXPECT_LE(p.x, 15);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, -0.3f);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_LT(lo, -5);
  EXPECT_GT(hi, 5);
}

}  // namespace
}  // namespace lc::test

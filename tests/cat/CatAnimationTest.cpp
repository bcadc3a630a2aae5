// Body animation requests on both kinds of skin: state machine triggers with their guards, and
// the skeletal figure's named animations and tint.
#include "cat/CatFixture.h"
#include "cat/Cat_MaoDie.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"

namespace lc::test {
namespace {

using CatAnimationTest = CatFixture;

// Names the state that layer 0 of the body's animator is in. The copy into a string lets it
// compare with literals and print in a failure. The cat must have a bodyAnima, as it is not
// checked.
std::string State(const CatControl& cat) {
  return std::string(cat.bodyAnima->GetCurrentAnimatorStateInfo(0).name);
}

TEST_F(CatAnimationTest, TheStateMachineSkinWalksRunsAndStandsByTheStick) {
  CatControl& cat = MakeCat();
  Step(5);
  EXPECT_EQ(State(cat), "Cat01_Idle");
  scene->stick = {0, 1};
  Step(5);
  EXPECT_EQ(State(cat), "Cat01_Move");
  cat.ClickAcclerate(true);
  Step(5);
  EXPECT_EQ(State(cat), "Cat01_Run");
  // Only the stick is released, the accelerate request is not withdrawn: without a direction the
  // cat must stand and not run on the spot.
  scene->stick = {0, 0};
  Step(5);
  EXPECT_EQ(State(cat), "Cat01_Idle");
}

TEST_F(CatAnimationTest, AskingForWalkEveryFrameDoesNotRestartTheWalk) {
  CatControl& cat = MakeCat();
  scene->stick = {0, 1};
  Step(5);
  // A restart would set the time back to zero, so a larger value after 20 more frames of the same
  // request shows that the walk ran on.
  const float t = cat.bodyAnima->GetCurrentAnimatorStateInfo(0).normalizedTime;
  Step(20);
  EXPECT_EQ(State(cat), "Cat01_Move");
  EXPECT_GT(cat.bodyAnima->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(CatAnimationTest, DeathsShowTheirAnimation) {
  CatControl& cat = MakeCat();
  cat.Starve();
  Step(2);
  EXPECT_EQ(State(cat), "StarveToDead");
  // The first cat is dead, so a second one, ten units aside, takes the other cases.
  CatControl& other = MakeCat("Cat001", {10, 0.8f, 0});
  other.SetAnimation(CatAnimationEnum::Haqi);  // nothing
  Step(2);
  EXPECT_EQ(State(other), "Cat01_Idle");
  other.BeRunOver();
  Step(2);
  EXPECT_EQ(State(other), "DeadbyCar");
}

TEST_F(CatAnimationTest, TheSkeletalSkinPlaysNamedAnimationsAndTurnsBlackUntilItsNextLife) {
  // The cast is unchecked and relies on this template carrying a Cat_MaoDie component.
  auto& cat = static_cast<Cat_MaoDie&>(MakeCat("Cat_MaoDie"));
  ASSERT_TRUE(cat.skAnima);
  EXPECT_TRUE(cat.checkAnimationName("idle", 0));
  scene->stick = {0, 1};
  Step(3);
  EXPECT_TRUE(cat.checkAnimationName("walk", 0));
  const float t = cat.skAnima->GetCurrent(0)->trackTime;
  Step(10);
  EXPECT_GT(cat.skAnima->GetCurrent(0)->trackTime, t);  // not restarted every frame
  cat.SetAnimation(CatAnimationEnum::Haqi);
  EXPECT_TRUE(cat.checkAnimationName("walk", 0));
  cat.BeShock();
  EXPECT_TRUE(cat.checkAnimationName("die", 0));
  EXPECT_EQ(cat.skAnima->color(), glm::vec4(0, 0, 0, 1));
  // Born has to undo both marks of the shock, since a pooled cat is used again: the tint goes back
  // to white and the track to idle.
  cat.Born();
  EXPECT_EQ(cat.skAnima->color(), glm::vec4(1, 1, 1, 1));
  EXPECT_TRUE(cat.checkAnimationName("idle", 0));
}

// A starved cat of this skin is checked in both systems: the animator reaches Starved, where the
// other skin shows StarveToDead, and the skeleton plays die.
TEST_F(CatAnimationTest, TheSkeletalSkinStarvesThroughItsStateMachineToo) {
  auto& cat = static_cast<Cat_MaoDie&>(MakeCat("Cat_MaoDie"));
  cat.Starve();
  Step(2);
  EXPECT_EQ(State(cat), "Starved");
  EXPECT_TRUE(cat.checkAnimationName("die", 0));
}

}  // namespace
}  // namespace lc::test

// The camera follow: settling on the cat less the orientation's offset, the barrier that only
// moves forward, and the offset switching with the screen orientation.
#include <gtest/gtest.h>

#include "cat/CameraFollow.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace lc::test {
namespace {

// Each test starts in portrait with the cat at z 5 and the barrier behind it at z -2. The two
// offsets differ on every axis, so using the wrong one shows in the target.
class CameraFollowTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetOrientation(Screen::kPortrait);
    cat = &GameObject::Create("Cat").transform();
    cat->SetPosition({0, 0.3f, 5});
    wall = &GameObject::Create("Barrier").transform();
    wall->SetPosition({0, 0, -2});
    follow = &GameObject::Create("Camera").AddComponent<CameraFollow>();
    follow->Wall = wall;
    follow->PortraitFixedVector3 = {0, -10, 6};
    follow->LandSpaceLeftFixedVector3 = {-2, -8, 4};
    follow->smoothTime = 0.2f;
    follow->StartFollow(*cat);
  }
  // Puts portrait back before the engine goes down, so a landscape test does not hand its
  // orientation on.
  void TearDown() override {
    Screen::SetOrientation(Screen::kPortrait);
    EngineFixture::TearDown();
  }
  glm::vec3 Camera() const { return follow->transform().position(); }
  Transform* cat = nullptr;
  Transform* wall = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, AStillCatLeavesTheTargetAloneAndTheCameraSettlesOnIt) {
  EXPECT_EQ(CameraFollow::instance.Get(), follow);
  Frames(5);
  // Cat less offset: {0, 0.3, 5} - {0, -10, 6} gives {0, 10.3, -1}, above and behind the cat.
  const glm::vec3 target = follow->TargetPos;
  EXPECT_EQ(target, cat->position() - follow->PortraitFixedVector3);
  Frames(120);
  EXPECT_EQ(follow->TargetPos, target);
  EXPECT_NEAR(glm::length(Camera() - target), 0, 0.01f);
}

TEST_F(CameraFollowTest, TheBarrierFollowsForwardButNeverBack) {
  Frames(30);
  cat->SetPosition({0, 0.3f, 15});
  Frames(2);
  EXPECT_FLOAT_EQ(wall->position().z, 15 - follow->wallFix.z);
  // Seven units back: the barrier must keep the place it took for z 15, while the camera does
  // return, to 8 - 6 = 2.
  cat->SetPosition({0, 0.3f, 8});
  Frames(60);
  EXPECT_FLOAT_EQ(wall->position().z, 15 - follow->wallFix.z);
  EXPECT_NEAR(Camera().z, 8 - follow->PortraitFixedVector3.z, 0.05f);
}

TEST_F(CameraFollowTest, TurningTheScreenSwitchesTheOffsetAtTheNextStep) {
  Frames(60);
  Screen::SetOrientation(Screen::kLandscapeLeft);
  Frames(2);
  EXPECT_EQ(follow->_fixed, follow->LandSpaceLeftFixedVector3);
  // The cat has not moved, so only the offset shifts the target: {0, 0.3, 5} - {-2, -8, 4} gives
  // {2, 8.3, 1}.
  EXPECT_EQ(follow->TargetPos, cat->position() - follow->LandSpaceLeftFixedVector3);
  Frames(120);
  EXPECT_NEAR(glm::length(Camera() - follow->TargetPos), 0, 0.01f);
}

TEST_F(CameraFollowTest, AnInactiveFollowLeavesTheCameraWhereItIs) {
  Frames(60);
  follow->SetActive(false);
  // Read after the follow is switched off, so the comparison can be exact: a single smoothing step
  // towards z 30 would fail it.
  const glm::vec3 at = Camera();
  cat->SetPosition({3, 0.3f, 30});
  Frames(30);
  EXPECT_EQ(Camera(), at);
}

}  // namespace
}  // namespace lc::test

// Steering, speeds, running and its power, hunger, regain, the dash and solid blocks.
#include "cat/CatFixture.h"

namespace lc::test {
namespace {

using CatMovementTest = CatFixture;

TEST_F(CatMovementTest, TheRealCatStandsOnTheGroundAndWalksWhereTheStickPoints) {
  CatControl& cat = MakeCat();
  Step(30);
  const glm::vec3 start = cat.transform().position();
  EXPECT_NEAR(start.y, 0.3f, 0.05f);
  scene->stick = {0, 1};
  Step(60);
  const glm::vec3 moved = cat.transform().position() - start;
  EXPECT_NEAR(moved.z, cat.moveSpeed * 1.0f, 0.6f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
}

}  // namespace
}  // namespace lc::test

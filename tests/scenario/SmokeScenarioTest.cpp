// The fixture itself: a run starts, the stick moves the real cat forward, and the trace sees it.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using RunStartScenario = ScenarioTest;

TEST_F(RunStartScenario, TheStickWalksTheCatForwardAndTheTraceFollowsIt) {
  StartRun();
  ASSERT_TRUE(Cat());
  float z0 = CatPos().z;
  Hold(0, 1);
  Seconds(1);
  EXPECT_GT(CatPos().z, z0 + 2);
  ASSERT_FALSE(trace.empty());
  ASSERT_TRUE(trace.back().contains("run"));
  EXPECT_NEAR(trace.back()["run"]["cat"]["pos"][2].get<float>(), CatPos().z, 1e-4);
  EXPECT_EQ(Death(), "");
}

}  // namespace
}  // namespace lc::test

// The run's part of the simulator's trace as an outside tool reads it: the money in every frame,
// and in the frame the cat collects an item, that item's kind.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using TraceScenario = ScenarioTest;

TEST_F(TraceScenario, TheFrameACoinIsCollectedNamesItAndShowsTheMoneyOneUp) {
  StartRun();
  const glm::vec3 cat = CatPos();
  ASSERT_TRUE(Place("金币", {cat.x, 0, cat.z + 1.5f}));
  Hold(0, 1);
  Seconds(1.5f);
  size_t pickedAt = trace.size();
  for (size_t i = 0; i < trace.size(); ++i) {
    ASSERT_TRUE(trace[i]["picked"].is_array()) << trace[i].dump();
    if (!trace[i]["picked"].empty()) {
      ASSERT_EQ(pickedAt, trace.size()) << "picked twice: " << trace[i].dump();
      pickedAt = i;
    }
  }
  ASSERT_LT(pickedAt, trace.size()) << "the coin was never collected";
  ASSERT_GT(pickedAt, 0u);
  EXPECT_EQ(trace[pickedAt]["picked"], ordered_json::array({"金币"}));
  const float before = trace[pickedAt - 1]["run"]["money"].get<float>();
  EXPECT_EQ(before, 100);
  EXPECT_EQ(trace[pickedAt]["run"]["money"].get<float>(), before + 1);
  EXPECT_EQ(trace.back()["run"]["money"].get<float>(), Info().GetMoney());
}

}  // namespace
}  // namespace lc::test

// Deaths in the assembled game: a cat standing on a real road or rail lane is killed by what
// the lane sends across, with the reason the death screen shows.
#include "lanes/LineBase.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

struct LaneDeathCase {
  const char* lane;
};

class LaneDeathScenario : public ScenarioTest,
                          public ::testing::WithParamInterface<LaneDeathCase> {};

TEST_P(LaneDeathScenario, ACatWaitingOnTheLaneIsHitAndDiesWithAVehicleReason) {
  StartRun();
  RoundControl* round = RoundControl::Instance.Get();
  // Laid as the stream lays it, at the end of what is laid, and the cat put on its middle.
  LineBase* line = round->CreateLine(GetParam().lane, false);
  ASSERT_TRUE(line);
  const glm::vec3 mid = line->transform().position() + glm::vec3(0, 0.8f, line->Width / 2.0f);
  Cat()->transform().SetPosition(mid);
  ASSERT_TRUE(SecondsUntil(40, [&] { return !Cat()->isAlive; })) << "nothing ever came";
  const std::string reason = Death();
  EXPECT_TRUE(reason == "死于碾压" || reason == "被撞飞") << reason;
  EXPECT_NEAR(CatPos().z, mid.z, 3) << "died somewhere else";
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneDeathScenario,
                         ::testing::Values(LaneDeathCase{"CarLine"}, LaneDeathCase{"TrainRoad"}),
                         [](const auto& info) { return std::string(info.param.lane); });

}  // namespace
}  // namespace lc::test

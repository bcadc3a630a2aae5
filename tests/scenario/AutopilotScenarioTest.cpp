// The autopilot in the assembled game: it plays through the same controls as a player and
// gets somewhere, and a run it plays ends with a result it can report.
#include "scenario/ScenarioFixture.h"
#include "sim/Autopilot.h"

namespace lc::test {
namespace {

class AutopilotScenario : public ScenarioTest {};

TEST_F(AutopilotScenario, CrossesLanesThroughTheStickAndKeepsTheCatAlive) {
  StartRun();
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  // The stream's first blocks lie ahead of the starting grass; a cat standing still scores 0.
  Seconds(20);
  EXPECT_GT(RoundControl::Instance->playScore, 10) << "the autopilot hardly moved";
  float maxX = 0;
  for (auto& line : trace)
    maxX = std::max(maxX, std::abs(line["run"]["cat"]["pos"][0].get<float>()));
  EXPECT_LT(maxX, 31) << "left the playfield";
  EXPECT_TRUE(Cat()->isAlive || !Death().empty());
}

TEST_F(AutopilotScenario, ARunItPlaysToTheEndIsReportedWithItsScoreAndDeath) {
  StartRun();
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  Frames(1);
  // A death the autopilot did not choose: the run ends as any run would.
  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(5, [&] { return pilot.finished(); }));
  ASSERT_EQ(pilot.results().size(), 1u);
  EXPECT_EQ(pilot.results()[0].death, "饿死");
  EXPECT_EQ(pilot.results()[0].score, RoundControl::Instance->playScore);
  EXPECT_NE(pilot.Report(7).find("\"seed\":7"), std::string::npos);
}

TEST_F(AutopilotScenario, WithRestartItPlaysAgainFromTheDeathScreen) {
  StartRun();
  Autopilot pilot(Autopilot::Options{true});
  Play([&] { pilot.Drive(); });
  Frames(1);
  Ref<RoundControl> first = RoundControl::Instance;
  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(8, [&] {
    return !first.IsValid() && RoundControl::Instance.IsValid() && Cat() && Cat()->isAlive;
  })) << "no second run";
  EXPECT_EQ(pilot.results().size(), 1u);
  EXPECT_FALSE(pilot.finished());
}

}  // namespace
}  // namespace lc::test

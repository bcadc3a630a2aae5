// The shipped data as a player meets it: every file the game reads on the way to a run and
// during one is usable, so not one line reports a file it could not use.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using ShippedAssetsScenario = ScenarioTest;

TEST_F(ShippedAssetsScenario, BootAndAWalkedRunReportNoUnusableFile) {
  StartRun();
  ASSERT_TRUE(Cat());
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 3, "press": "Run"}, {"at": 5, "stick": [1, 1]},
            {"at": 6, "release": "Run"}, {"at": 7, "stick": [-1, 1]}])");
  Seconds(10);
  for (const LogLine& line : log.lines())
    EXPECT_FALSE(line.level == LogLevel::Error && line.text.find(".json: ") != std::string::npos)
        << line.text;
}

}  // namespace
}  // namespace lc::test

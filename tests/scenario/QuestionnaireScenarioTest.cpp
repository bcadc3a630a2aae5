// The pause menu's questionnaire in the assembled game: the shipped play scene has no real
// address yet, so its button stays out of sight and opens nothing; a real address opens.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using QuestionnaireScenario = ScenarioTest;

TEST_F(QuestionnaireScenario, APlaceholderAddressKeepsTheButtonHidden) {
  StartRun();
  EXPECT_NE(ui->WenJuanUrl.find("example."), std::string::npos);
  EXPECT_FALSE(ui->WenJuan->activeSelf());
  ui->OpenWenJuan();
  EXPECT_FALSE(log.Contains("open url"));
  ui->WenJuanUrl = "https://survey.lanecat.game/2026";
  ui->OpenWenJuan();
  EXPECT_TRUE(log.Contains("open url: https://survey.lanecat.game/2026"));
}

}  // namespace
}  // namespace lc::test

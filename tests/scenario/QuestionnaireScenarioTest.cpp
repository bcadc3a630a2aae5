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

// Only a web page opens: a file, a program or another scheme in the scene's address is refused
// with a line.
TEST_F(QuestionnaireScenario, OnlyAnHttpsAddressOpens) {
  StartRun();
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://survey.lanecat.game/2026?a=1", true},
      {"HTTPS://survey.lanecat.game/", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"xterm", false},
      {"http://survey.lanecat.game/", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://survey.lanecat.game/ --new-window", false},
  };
  for (const auto& c : cases) {
    log.Clear();
    ui->WenJuanUrl = c.url;
    ui->OpenWenJuan();
    EXPECT_EQ(log.Contains(std::string("open url: ") + c.url), c.opens) << c.url;
    EXPECT_EQ(log.Contains("open url refused", LogLevel::Error), !c.opens) << c.url;
  }
}

}  // namespace
}  // namespace lc::test

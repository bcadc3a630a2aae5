// Pausing in the assembled game: with the pause menu or the tutorial open, time stands still and
// no button of the run does anything; closing them gives the controls back.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

struct PauseCase {
  const char* name;
  const char* pause;   // the input action that pauses
  const char* resume;  // the one that closes what it opened
  bool tutorial;       // a first game: the tutorial pauses by itself
};

class PauseScenario : public ScenarioTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseScenario, WhilePausedTheCatNeitherMovesNorHissesNorRuns) {
  const PauseCase c = GetParam();
  if (c.tutorial) {
    WriteSave(json::object());  // a new player: the tutorial opens and pauses
    StartPlay();
  } else {
    StartRun();
    Seconds(0.5f);
    Drive(std::string("[") + c.pause + "]");
    Frames(2);
  }
  ASSERT_EQ(Time::Get().timeScale, 0) << "not paused";
  CatControl* cat = Cat();
  const glm::vec3 p0 = CatPos();
  const float power0 = cat->GetPower();
  Drive(R"([{"at": 0, "stick": [1, 1]}, {"at": 0.2, "press": "Hiss"}, {"at": 0.3, "release": "Hiss"},
            {"at": 0.5, "press": "Run"}])");
  Seconds(2);
  EXPECT_FLOAT_EQ(cat->GetPower(), power0);
  EXPECT_LE(cat->haQiCDTimer, 0) << "the hiss cooldown started";
  EXPECT_NEAR(glm::distance(CatPos(), p0), 0, 1e-4f);
  EXPECT_FALSE(cat->IsAcclerate());

  // Back in play the same buttons act.
  Drive(std::string("[") + c.resume + R"(, {"at": 0.7, "stick": [1, 1]}, {"at": 0.8, "press": "Hiss"},
                           {"at": 0.9, "release": "Hiss"}])");
  Seconds(1.5f);
  ASSERT_EQ(Time::Get().timeScale, 1);
  EXPECT_GT(cat->haQiCDTimer, 0) << "the hiss did not fire after resuming";
  EXPECT_GT(glm::distance(CatPos(), p0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PauseScenario,
    ::testing::Values(
        PauseCase{"MenuButton", R"({"at": 0, "press": "Menu"}, {"at": 0.05, "release": "Menu"})",
                  R"({"at": 0, "click": "Canvas/MenuList/Continue"})", false},
        PauseCase{"PauseButton", R"({"at": 0, "click": "Canvas/HUD/PauseBtn"})",
                  R"({"at": 0, "click": "Canvas/MenuList/Continue"})", false},
        PauseCase{"FocusLost", R"({"at": 0, "focus": false})",
                  R"({"at": 0, "focus": true}, {"at": 0.1, "click": "Canvas/MenuList/Continue"})",
                  false},
        PauseCase{"Tutorial", "",
                  R"({"at": 0.0, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"},
                     {"at": 0.1, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"},
                     {"at": 0.2, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"},
                     {"at": 0.3, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"},
                     {"at": 0.4, "click": "Canvas/TutorialPanel/NextTutorialPageBtn"},
                     {"at": 0.5, "click": "Canvas/TutorialPanel/CloseTutorialPanelBtn"})",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test

// The playfield in the assembled game: the cat stays on the laid ground whichever way the stick
// holds it, and moves at the speeds its template gives.
#include <set>

#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

// The lanes' ground spans x -60..60; the cat is kept well inside, where the items lie.
constexpr float kSideLimit = 30.6f;
// The first starting lane's near edge: the barrier keeps the cat on this side.
constexpr float kStreamStart = -4;

bool IsDeathReason(const std::string& reason) {
  static const std::set<std::string> kReasons{"死于碾压", "被撞飞", "被狗咬死", "被鳄鱼咬死",
                                              "被河马咬死", "淹死", "被电死", "饿死"};
  return kReasons.count(reason) > 0;
}

struct HoldCase {
  const char* name;
  float x, y, seconds;
};

class PlayfieldScenario : public ScenarioTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PlayfieldScenario, HoldingTheStickNeverTakesTheCatOffTheGround) {
  const HoldCase c = GetParam();
  StartRun();
  Hold(c.x, c.y);
  float minY = 1e9f, maxAbsX = 0, minZ = 1e9f;
  for (int i = 0; i < static_cast<int>(c.seconds * 60) && Cat()->isAlive; ++i) {
    Frames(1);
    if (!Cat()->isAlive) break;  // a death may fling the body: only the living cat is bounded
    const glm::vec3 p = CatPos();
    minY = std::min(minY, p.y);
    maxAbsX = std::max(maxAbsX, std::abs(p.x));
    minZ = std::min(minZ, p.z);
  }
  EXPECT_LE(maxAbsX, kSideLimit);
  EXPECT_GE(minY, 0.5f);  // the cat's origin is 0.8 m above the ground it stands on
  EXPECT_GE(minZ, kStreamStart);
  if (Cat()->isAlive) {
    EXPECT_EQ(Death(), "");
  } else {
    EXPECT_TRUE(IsDeathReason(Death())) << Death();
  }
  if (c.y == 0 && Cat()->isAlive) {
    EXPECT_NEAR(std::abs(CatPos().x), kSideLimit, 1.0f) << "stopped short of the side";
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, PlayfieldScenario,
                         ::testing::Values(HoldCase{"Right", 1, 0, 60}, HoldCase{"Left", -1, 0, 60},
                                           HoldCase{"Back", 0, -1, 20},
                                           HoldCase{"BackLeft", -0.7f, -0.7f, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
  const char* name;
  bool run;
  float expected;  // the template's speed, m/s
};

class SpeedScenario : public ScenarioTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedScenario, TheCatCrossesTheGrassAtItsTemplateSpeed) {
  const SpeedCase c = GetParam();
  StartRun();
  Drive(c.run ? R"([{"at": 0, "stick": [-1, 0]}, {"at": 0, "press": "Run"}])"
              : R"([{"at": 0, "stick": [-1, 0]}])");
  Seconds(0.5f);  // turned and up to speed
  const glm::vec3 a = CatPos();
  Seconds(1);
  const glm::vec3 b = CatPos();
  EXPECT_NEAR(glm::distance(a, b), c.expected, 0.05f);
  EXPECT_EQ(Cat()->IsAcclerate(), c.run);
}

INSTANTIATE_TEST_SUITE_P(Gaits, SpeedScenario,
                         ::testing::Values(SpeedCase{"Walk", false, 4.5f},
                                           SpeedCase{"Run", true, 8.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, ADashFromWatermelonRindGainsItsFullSpeed) {
  StartRun();
  Hold(-1, 0);
  Seconds(0.5f);
  const glm::vec3 at = CatPos();
  ASSERT_TRUE(Place("西瓜皮", {at.x - 4, 1.5f, at.z}));
  ASSERT_TRUE(SecondsUntil(2, [&] { return Cat()->IsInDash(); }));
  float peak = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    const glm::vec3 v = Cat()->rb->velocity();
    peak = std::max(peak, glm::length(glm::vec2(v.x, v.z)));
  }
  // Each of the dash's frames adds (DashSpeed + moveSpeed) x frame time: 0.3 s of 74.5 m/s^2.
  const CatControl& cat = *Cat();
  EXPECT_NEAR(peak, cat.DashTime * (cat.DashSpeed + cat.moveSpeed), 1.3f);
}

}  // namespace
}  // namespace lc::test

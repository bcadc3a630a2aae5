// Pooled effects of the assembled game give themselves back once they have played, so a run
// full of shocks and dog blasts reuses a few objects instead of piling new ones up.
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using EffectScenario = ScenarioTest;

TEST_F(EffectScenario, AnEffectThatHasPlayedGoesBackToItsPoolAndIsReused) {
  StartRun();
  for (const char* name : {"电击特效", "狗狗爆炸"}) {
    GameObject* first = Place(name, CatPos() + glm::vec3(2, 0, 2));
    ASSERT_TRUE(first) << name;
    Seconds(0.2f);
    EXPECT_TRUE(first->activeSelf()) << name << " ended before it showed";
    Seconds(2.5f);
    EXPECT_FALSE(first->activeSelf()) << name;
    GameObject* second = Place(name, CatPos() + glm::vec3(-2, 0, 2));
    EXPECT_EQ(second, first) << name << " was not given back";
  }
}

}  // namespace
}  // namespace lc::test

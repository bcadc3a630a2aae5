// Pooled effects of the assembled game give themselves back once they have played, so a run
// full of shocks and dog blasts reuses a few objects instead of piling new ones up.
#include <algorithm>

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
    // Back in its pool, and handed out again from there (before or after the copies made
    // ahead of the run) with no new copy made.
    auto& pool = ResControl::instance->pools[name];
    const size_t pooled = pool.size();
    EXPECT_NE(std::find(pool.begin(), pool.end(), Ref<GameObject>(*first)), pool.end())
        << name << " was not given back";
    bool again = false;
    for (size_t i = 0; i < pooled && !again; ++i)
      again = Place(name, CatPos() + glm::vec3(-2, 0, 2)) == first;
    EXPECT_TRUE(again) << name;
  }
}

}  // namespace
}  // namespace lc::test

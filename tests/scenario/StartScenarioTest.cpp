// The first seconds of a run in the assembled game: the ground in front of a new cat is clear
// grass whatever the seed, and pushing forward at any moment of its drop onto the field gets it
// going, never leaves it standing against a lane's edge.
#include <sstream>

#include "lanes/LineBase.h"
#include "platform/core/Random.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

// The cat is placed at z 5 and drops onto the field; "in front" is the two lanes beyond the one
// it lands on.
constexpr float kCatStartZ = 5;
constexpr float kClearAhead = 6;  // two lanes of 3 m

// The lane under a point of the stream's axis; nullptr where nothing is laid.
LineBase* LaneAt(float z) {
  for (const auto& ref : RoundControl::Instance->lines)
    if (LineBase* line = ref.Get()) {
      const float near = line->transform().position().z;
      if (z >= near && z < near + static_cast<float>(line->Width)) return line;
    }
  return nullptr;
}

class StartScenario : public ScenarioTest {};

// A thousand seeds, a hundred to a case so that the cases run side by side.
class ClearStartScenario : public ScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearStartScenario, ANewSavesFirstRunHasGrassAheadOfTheCatForEverySeed) {
  StartTitle(nullptr);  // no save at all: every run below is a new player's first
  ASSERT_FALSE(HasFatalFailure());
  std::ostringstream blocked;
  for (int seed = GetParam() * 100 + 1; seed <= GetParam() * 100 + 100; ++seed) {
    Random::InitState(static_cast<uint64_t>(seed));
    ResControl::instance->GoPlayScene();
    ASSERT_TRUE(StepUntil([] {
      return PlayScenesControl::Instance.IsValid() && !SceneManager::Get().HasPending();
    })) << "seed " << seed;
    ASSERT_EQ(Info().SaveInfo->playTimes, 0);
    // The first block after the starting lanes is laid by now.
    for (float z = kCatStartZ; z < kCatStartZ + 3 + kClearAhead; z += 0.5f) {
      LineBase* lane = LaneAt(z);
      if (!lane || lane->gameObject().name().rfind("GrassLine", 0) != 0) {
        blocked << " seed " << seed << ": " << (lane ? lane->gameObject().name() : "nothing")
                << " at z " << z << ";";
        break;
      }
    }
  }
  EXPECT_EQ(blocked.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClearStartScenario, ::testing::Range(0, 10));

// Pushing forward from every frame of the drop, on several seeds (a returning player, so no
// tutorial holds the run), gets the cat well beyond the starting lane within two seconds.
TEST_F(StartScenario, PushingForwardAtAnyMomentOfTheDropNeverSticks) {
  StartTitle();
  ASSERT_FALSE(HasFatalFailure());
  std::ostringstream stuck;
  int tried = 0;
  for (uint64_t seed : {2, 3, 5}) {
    for (int startFrame = 0; startFrame <= 60; startFrame += 1) {
      Random::InitState(seed);
      ResControl::instance->GoPlayScene();
      ASSERT_TRUE(StepUntil([] {
        return PlayScenesControl::Instance.IsValid() && !SceneManager::Get().HasPending();
      }));
      Hold(0, 0);
      Frames(startFrame);
      Hold(0, 1);
      Frames(120);
      ++tried;
      if (Cat()->isAlive && CatPos().z < kCatStartZ + 4)
        stuck << " seed " << seed << " pushed at frame " << startFrame << ": z " << CatPos().z
              << ";";
    }
  }
  EXPECT_EQ(tried, 3 * 61);
  EXPECT_EQ(stuck.str(), "");
}

}  // namespace
}  // namespace lc::test

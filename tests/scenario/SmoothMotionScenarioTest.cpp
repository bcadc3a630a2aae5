// Drawn motion is smooth at any display rate: physics steps every 0.02 s, so at 60 frames a
// second one frame in six has no step and at 120 more than half have none; the walking cat's
// simulated place stands still on those frames, but the place it is drawn at (between its last
// two steps) moves on every frame, and never runs ahead of where the simulation has it.
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/render/RenderSystem.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class SmoothMotionScenario : public ScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(SmoothMotionScenario, AWalkingCatIsDrawnFurtherOnEveryDisplayFrame) {
  const int fps = GetParam();
  StartRun();
  ASSERT_TRUE(Cat());
  Hold(0, 1);
  Seconds(0.25f);  // up to walking speed
  const Transform& cat = Cat()->transform();
  float drawnZ = RenderSystem::DrawnMatrix(cat)[3].z, simZ = cat.position().z;
  const float startZ = simZ;
  int stillFrames = 0;
  for (int frame = 0; frame < fps; ++frame) {
    Engine::Get().Frame(1.0f / float(fps));
    const float nextDrawn = RenderSystem::DrawnMatrix(cat)[3].z, nextSim = cat.position().z;
    EXPECT_GT(nextDrawn, drawnZ) << "display frame " << frame << " at " << fps << " fps";
    // Behind the simulation by at most one step of walking.
    EXPECT_LE(nextDrawn, nextSim + 1e-4f);
    EXPECT_GT(nextDrawn, nextSim - 0.5f);
    if (nextSim == simZ) ++stillFrames;
    drawnZ = nextDrawn;
    simZ = nextSim;
  }
  EXPECT_GT(simZ, startZ + 2) << "the cat walked";
  // Frames without a step are there, so the drawn motion above is the interpolation's doing.
  EXPECT_GE(stillFrames, fps == 60 ? 8 : 50);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, SmoothMotionScenario, ::testing::Values(60, 120),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

}  // namespace
}  // namespace lc::test

/*
 * Checks the chance and random-number rules behind item generation: pick-up rates scaled by the
 * difficulty tier, interval draws and clamped normal draws. The tier factor comes from the round,
 * so the chance tests refresh it before they use a row. The draw tests either allow a margin or
 * reseed the generator to know the exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/FloatInterval.h"
#include "common/ItemGenerationInfo.h"
#include "common/Tools.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class DifficultyRecordsTest : public RunFixture {};

TEST_F(DifficultyRecordsTest, PickUpChanceIsRateTimesTheTierFactor) {
  struct Case {
    ItemType type;
    float rate, score, chance;
  } cases[] = {
      {ItemType::大便, 0.1f, 0, 0.05f},       {ItemType::大便, 0.1f, 2800, 0.1f},
      {ItemType::零食袋, 0.08f, 900, 0.056f}, {ItemType::金币, 0.2f, 0, 0.3f},
      {ItemType::金币, 0.2f, 2800, 0.2f},     {ItemType::小鱼干, 0.25f, 300, 0.35f},
  };
  for (auto& c : cases) {
    round->playScore = c.score;
    // The refresh must follow the new score, or the row would use the factor of the last tier. At
    // 900 the factor is 0.7: 0.08 x 0.7 = 0.056.
    round->FreshDifficultInfo();
    ItemGenerationInfo row(c.type, c.rate, 1);
    EXPECT_NEAR(row.Rate * row.GetAddtion(), c.chance, 1e-6) << ItemTypeName(c.type) << c.score;
  }
}

TEST_F(DifficultyRecordsTest, OneTrySucceedsWithTheScaledChance) {
  round->FreshDifficultInfo();  // Easy: ordinary 1.5, harmful 0.5
  ItemGenerationInfo fish(ItemType::小鱼干, 0.25f, 1), poop(ItemType::大便, 0.4f, 1);
  int fishHits = 0, poopHits = 0;
  const int tries = 20000;
  for (int i = 0; i < tries; ++i) {
    fishHits += fish.IsCreate();
    poopHits += poop.IsCreate();
  }
  // Over 20000 tries the standard deviation is about 0.0034, so a margin of 0.015 is more than
  // four of them.
  EXPECT_NEAR(fishHits / float(tries), 0.375f, 0.015f);
  EXPECT_NEAR(poopHits / float(tries), 0.2f, 0.015f);
}

TEST_F(DifficultyRecordsTest, AFloatIntervalDrawsWithinBothEnds) {
  FloatInterval range(8, 18);
  float lo = 100, hi = -100;
  for (int i = 0; i < 5000; ++i) {
    float v = range.GetRandom();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 8);
  EXPECT_LE(hi, 18);
  EXPECT_LT(lo, 8.1f);
  EXPECT_GT(hi, 17.9f);
}

TEST_F(DifficultyRecordsTest, GaussianCallsShareOnePairAndTheThirdDrawsAnew) {
  // A spare left by an earlier draw would be returned first and shift the pairs.
  Tools::_hasSpare = false;
  Random::InitState(77);
  float u[4];
  for (float& v : u) v = Random::value();
  auto m = [](float u1) { return std::sqrt(-2 * std::log(u1)); };
  // The same seed replays the values in u, which makes the expected results computable.
  Random::InitState(77);
  EXPECT_FLOAT_EQ(Tools::NextGaussian(10, 2), m(u[0]) * std::cos(6.2831855f * u[1]) * 2 + 10);
  EXPECT_FLOAT_EQ(Tools::NextGaussian(-3, 0.5f), m(u[0]) * std::sin(6.2831855f * u[1]) * 0.5f - 3);
  EXPECT_FLOAT_EQ(Tools::NextGaussian(0, 1), m(u[2]) * std::cos(6.2831855f * u[3]));
}

TEST_F(DifficultyRecordsTest, NormalRandomIsClampedAndSticksToTheLowerBoundBelowIt) {
  Tools::_hasSpare = false;
  int atForty = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    float v = Tools::GetNormalFloatRandom(40, 60);
    ASSERT_GE(v, 40);
    ASSERT_LE(v, 60);
    // A clamped draw is exactly 40, so == counts it.
    atForty += v == 40;
  }
  EXPECT_NEAR(atForty / float(n), 0.5f, 0.04f);
}

}  // namespace
}  // namespace lc::test

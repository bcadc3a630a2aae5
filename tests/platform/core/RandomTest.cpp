/*
 * Checks the bounds and repeatability of the random draws. Each test seeds the shared generator
 * first, so its results do not depend on which tests ran before.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace lc {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(3, 7));
  // Equality shows both that 7 never came up and that each lower value did.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
  Random::InitState(7);
  // Started at the opposite ends so that draws pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
  Random::InitState(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 16; ++i) a.push_back(Random::NextU32());
  Random::InitState(42);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextU32(), a[i]);
  Random::InitState(43);
  EXPECT_NE(Random::NextU32(), a[0]);
}

}  // namespace
}  // namespace lc

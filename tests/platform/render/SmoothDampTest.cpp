#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SmoothDamp.h"

namespace lc {
namespace {

// The exact critically damped spring with omega = 2 / smoothTime, from rest offsets.
double Exact(double x0, double v0, double target, double smoothTime, double t) {
  double w = 2.0 / smoothTime, c = x0 - target;
  return target + (c + (v0 + w * c) * t) * std::exp(-w * t);
}

TEST(SmoothDamp, FirstStepMatchesTheClosedFormApproximation) {
  // 0 -> 10, smooth time 1 s, one 0.1 s step: x = 0.2, factor 1 / (1 + x + 0.48x² + 0.235x³).
  float v = 0;
  float x = SmoothDamp(0.0f, 10.0f, v, 1.0f, INFINITY, 0.1f);
  EXPECT_NEAR(x, 0.172634f, 1e-5f);
  EXPECT_NEAR(v, 3.275789f, 1e-5f);
  // A second step carries the velocity.
  x = SmoothDamp(x, 10.0f, v, 1.0f, INFINITY, 0.1f);
  EXPECT_NEAR(x, 0.610558f, 1e-5f);
}

TEST(SmoothDamp, TracksTheCriticallyDampedSpring) {
  struct Case {
    float from, to, smoothTime, dt;
  } cases[] = {{0, 10, 1.0f, 1 / 60.f}, {5, -3, 0.3f, 0.02f}, {-2, 40, 2.0f, 1 / 30.f}};
  for (const Case& c : cases) {
    float x = c.from, v = 0;
    for (int i = 1; i <= 120; ++i) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, INFINITY, c.dt);
      double exact = Exact(c.from, 0, c.to, c.smoothTime, i * c.dt);
      ASSERT_NEAR(x, exact, 0.01 * std::abs(c.to - c.from)) << "step " << i;
    }
  }
}

TEST(SmoothDamp, NeverOvershootsAndSettles) {
  float x = 0, v = 25;  // already racing toward the target
  for (int i = 0; i < 600; ++i) {
    x = SmoothDamp(x, 1.0f, v, 0.2f, INFINITY, 1 / 60.f);
    ASSERT_LE(x, 1.0f);
  }
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_NEAR(v, 0.0f, 1e-3f);
}

TEST(SmoothDamp, MaxSpeedLimitsTheStep) {
  float x = 0, v = 0;
  for (int i = 0; i < 60; ++i) {
    float before = x;
    x = SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, 1 / 60.f);
    ASSERT_LE(x - before, 5.0f / 60.0f + 1e-4f);
  }
  EXPECT_GT(x, 4.0f);  // about a second at 5 m/s
}

TEST(SmoothDamp, VectorFormMatchesTheScalarPerAxisAndClampsLength) {
  glm::vec3 p(0), v(0), target(3, 0, 4);
  float sx = 0, svx = 0, sz = 0, svz = 0;
  for (int i = 0; i < 30; ++i) {
    p = SmoothDamp(p, target, v, 0.5f, INFINITY, 0.02f);
    sx = SmoothDamp(sx, 3.0f, svx, 0.5f, INFINITY, 0.02f);
    sz = SmoothDamp(sz, 4.0f, svz, 0.5f, INFINITY, 0.02f);
  }
  EXPECT_NEAR(p.x, sx, 1e-4f);
  EXPECT_NEAR(p.z, sz, 1e-4f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);

  glm::vec3 q(0), w(0);
  glm::vec3 before = q;
  q = SmoothDamp(q, glm::vec3(300, 0, 400), w, 0.1f, 2.0f, 0.5f);
  EXPECT_LE(glm::length(q - before), 2.0f * 0.5f + 1e-3f);
  // Arrived: it stops on the target with no velocity left.
  glm::vec3 r(0.999f, 0, 0), rv(50, 0, 0);
  r = SmoothDamp(r, glm::vec3(1, 0, 0), rv, 0.3f, INFINITY, 0.1f);
  EXPECT_EQ(r, glm::vec3(1, 0, 0));
  EXPECT_EQ(rv, glm::vec3(0));
}

}  // namespace
}  // namespace lc

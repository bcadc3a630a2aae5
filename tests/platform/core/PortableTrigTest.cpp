/*
 * Checks the float trigonometry of lc::trig bit for bit. One fixed sequence of inputs feeds the
 * accuracy tests, which compare against the long double C functions rounded to float, and the hash
 * test, which folds the outputs into a single figure. A table covers signed zeros, infinities, NaN
 * and the ends of each domain. Outside the browser, a last test checks that the C names such as
 * sinf resolve to the program's own definitions and give the same results.
 */
#include "platform/core/PortableTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace {

using lc::trig::Acos;
using lc::trig::Asin;
using lc::trig::Atan;
using lc::trig::Atan2;
using lc::trig::Cos;
using lc::trig::Sin;
using lc::trig::Tan;

// Comparing bit patterns is stricter than ==, which takes -0 and +0 as equal. memcpy reads the
// bits without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Floats spread over every exponent from 2^-40 to the largest, both signs, plus the
// neighbourhoods of multiples of pi/2 where reduction is hardest.
std::vector<float> Inputs() {
  std::vector<float> v;
  // A fixed seed and wrapping 32-bit arithmetic give the same sequence on every run and platform.
  // The expected hash below depends on it.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  for (int e = -40; e <= 127; ++e) {
    for (int i = 0; i < 600; ++i) {
      // Shifting by 9 leaves 23 bits, and dividing by 2^23 (8388608) gives a fraction in [0, 1)
      // that a float holds exactly beside the 1. The value therefore lies in [2^e, 2^(e+1)), which
      // stays finite even for e = 127.
      const float f = std::ldexp(1.0f + float(next() >> 9) / 8388608.0f, e);
      v.push_back(f);
      v.push_back(-f);
    }
  }
  // The odd step makes k alternate between odd and even multiples of pi/2, so the zeros of sine
  // and those of cosine, where tangent has its poles, are both approached. Each multiple gives its
  // rounded float and the next three above it.
  for (int k = 1; k < 4000; k += 7) {
    float f = static_cast<float>(k * 1.5707963267948966);
    for (int i = 0; i < 4; ++i) {
      v.push_back(f);
      f = std::nextafter(f, 1e30f);
    }
  }
  return v;
}

// The 80-bit C library functions as the reference: rounded to float they are correct.
float Ref(long double v) { return static_cast<float>(v); }

TEST(PortableTrig, MatchesTheCorrectlyRoundedValueEverywhere) {
  int checked = 0;
  for (float x : Inputs()) {
    ASSERT_EQ(Bits(Sin(x)), Bits(Ref(sinl(x)))) << "sin " << x;
    ASSERT_EQ(Bits(Cos(x)), Bits(Ref(cosl(x)))) << "cos " << x;
    ASSERT_EQ(Bits(Tan(x)), Bits(Ref(tanl(x)))) << "tan " << x;
    ASSERT_EQ(Bits(Atan(x)), Bits(Ref(atanl(x)))) << "atan " << x;
    // fmod is exact and keeps the sign, so u stays strictly between -1 and 1. The end points are
    // left to the special values test.
    const float u = std::fmod(x, 1.0f);
    ASSERT_EQ(Bits(Asin(u)), Bits(Ref(asinl(u)))) << "asin " << u;
    ASSERT_EQ(Bits(Acos(u)), Bits(Ref(acosl(u)))) << "acos " << u;
    ++checked;
  }
  // Guards against a shrunken input list passing unnoticed: the exponent loop alone gives 168 *
  // 600 * 2 = 201600 values.
  EXPECT_GT(checked, 100000);
}

TEST(PortableTrig, Atan2CoversEveryQuadrantAndRatio) {
  const std::vector<float> in = Inputs();
  for (size_t i = 0; i + 1 < in.size(); i += 3) {
    // The scaling makes y roughly a thousand times x in size, and the swapped call below tests the
    // inverse ratio.
    const float y = in[i], x = in[i + 1] * 1e-3f;
    ASSERT_EQ(Bits(Atan2(y, x)), Bits(Ref(atan2l(y, x)))) << y << ", " << x;
    ASSERT_EQ(Bits(Atan2(x, y)), Bits(Ref(atan2l(x, y)))) << x << ", " << y;
  }
}

TEST(PortableTrig, SpecialValuesFollowTheCLibrarysRules) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265f, halfPi = 1.57079633f, quarterPi = 0.785398163f;
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"sin -0", Sin(-0.0f), -0.0f},        {"sin +inf", Sin(inf), nan},
      {"sin nan", Sin(nan), nan},           {"cos -0", Cos(-0.0f), 1.0f},
      {"cos -inf", Cos(-inf), nan},         {"tan -0", Tan(-0.0f), -0.0f},
      {"tan inf", Tan(inf), nan},           {"asin -0", Asin(-0.0f), -0.0f},
      {"asin 1", Asin(1.0f), halfPi},       {"asin 1.5", Asin(1.5f), nan},
      {"acos 1", Acos(1.0f), 0.0f},         {"acos -1", Acos(-1.0f), pi},
      {"acos -2", Acos(-2.0f), nan},        {"atan -inf", Atan(-inf), -halfPi},
      {"atan -0", Atan(-0.0f), -0.0f},      {"atan nan", Atan(nan), nan},
      {"atan2 +0,+0", Atan2(0.0f, 0.0f), 0.0f},
      {"atan2 -0,+0", Atan2(-0.0f, 0.0f), -0.0f},
      {"atan2 +0,-0", Atan2(0.0f, -0.0f), pi},
      {"atan2 -0,-0", Atan2(-0.0f, -0.0f), -pi},
      {"atan2 -0,-1", Atan2(-0.0f, -1.0f), -pi},
      {"atan2 1,0", Atan2(1.0f, 0.0f), halfPi},
      {"atan2 -1,-0", Atan2(-1.0f, -0.0f), -halfPi},
      {"atan2 1,-inf", Atan2(1.0f, -inf), pi},
      {"atan2 -1,inf", Atan2(-1.0f, inf), -0.0f},
      {"atan2 inf,inf", Atan2(inf, inf), quarterPi},
      {"atan2 -inf,-inf", Atan2(-inf, -inf), -3 * quarterPi},
      {"atan2 -inf,5", Atan2(-inf, 5.0f), -halfPi},
      {"atan2 nan,1", Atan2(nan, 1.0f), nan},
  };
  for (const Case& c : cases) {
    // A NaN has many bit patterns, so only its being NaN is checked. Everything else must match in
    // its bits, which is how a wanted -0 is told from +0.
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what;
    } else {
      EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << ": " << c.got;
    }
  }
}

// The same outputs on every platform: the browser build runs this test too, against the
// figure the desktop computes.
TEST(PortableTrig, OutputsHashTheSameOnEveryPlatform) {
  // The multiplication after each XOR makes the result depend on order. Changing the inputs, the
  // order of the mix calls or one bit of one output changes the expected figure.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    h ^= Bits(f);
    h *= 1099511628211ull;
  };
  const std::vector<float> in = Inputs();
  for (size_t i = 0; i < in.size(); ++i) {
    const float x = in[i];
    float s, c;
    lc::trig::SinCos(x, &s, &c);
    mix(s);
    mix(c);
    mix(Tan(x));
    mix(Atan(x));
    mix(Asin(std::fmod(x, 1.0f)));
    mix(Acos(std::fmod(x, 1.0f)));
    // The second argument is the next input, and the index wraps so that the last input pairs with
    // the first.
    mix(Atan2(x, in[(i + 1) % in.size()]));
  }
  EXPECT_EQ(h, 12033350402000658408ull);
}

#if !defined(__EMSCRIPTEN__)
// The physics library is a shared object: its calls reach these functions only if the
// dynamic linker finds the program's definitions before the C library's.
TEST(PortableTrig, TheProgramsDefinitionsAreTheOnesEveryLibraryCalls) {
  struct Name {
    const char* symbol;
    void* ours;
  };
  const Name names[] = {
      {"sinf", reinterpret_cast<void*>(&sinf)},       {"cosf", reinterpret_cast<void*>(&cosf)},
      {"sincosf", reinterpret_cast<void*>(&sincosf)}, {"tanf", reinterpret_cast<void*>(&tanf)},
      {"asinf", reinterpret_cast<void*>(&asinf)},     {"acosf", reinterpret_cast<void*>(&acosf)},
      {"atanf", reinterpret_cast<void*>(&atanf)},     {"atan2f", reinterpret_cast<void*>(&atan2f)},
  };
  for (const Name& n : names) {
    // RTLD_DEFAULT searches in the dynamic linker's default order, so this finds the definition a
    // shared library's call would bind to.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, n.symbol), n.ours) << n.symbol;
  }
  float s = 0, c = 0;
  sincosf(0.5f, &s, &c);
  EXPECT_EQ(Bits(s), Bits(Sin(0.5f)));
  volatile float x = 1e30f;  // keeps the compiler from folding the call at build time
  EXPECT_EQ(Bits(sinf(x)), Bits(Sin(1e30f)));
}
#endif

}  // namespace

// FloatInterval: a closed range of floats with a uniform draw, used by the difficulty tiers for
// car speeds, car spawn intervals and river wood speeds. Both ends can be drawn.
#pragma once

#include "platform/core/Json.h"
#include "platform/core/Random.h"

struct FloatInterval {
  float A = 0;  ///< lower end
  float B = 0;  ///< upper end

  FloatInterval() = default;
  FloatInterval(float a, float b) : A(a), B(b) {}

  /// Uniform between A and B, both included.
  float GetRandom() const { return lc::Random::Range(A, B); }
};

inline void from_json(const lc::json& j, FloatInterval& v) {
  v.A = lc::Opt<float>(j, "A", 0.0f);
  v.B = lc::Opt<float>(j, "B", 0.0f);
}
inline void to_json(lc::json& j, const FloatInterval& v) { j = {{"A", v.A}, {"B", v.B}}; }

// Random: the one seedable source of game randomness, so that the same seed and the same input
// replay a run exactly. Integer ranges exclude their upper bound, float ranges include both
// ends. The generator is PCG32 with our own range reduction, so draws are the same on every
// platform and standard library.
#pragma once

#include <cstdint>

namespace lc {

class Random {
 public:
  static void InitState(uint64_t seed);
  /// [min, max) for integers; returns min when max <= min.
  static int Range(int min, int max);
  /// [min, max] for floats.
  static float Range(float min, float max);
  /// Uniform in [0, 1], both ends included.
  static float value();
  static uint32_t NextU32();
  /// Where the generator stands, to draw aside (filling pools before play) and then go on as if
  /// nothing had been drawn.
  static uint64_t Save() { return State(); }
  static void Restore(uint64_t state) { State() = state; }

 private:
  static uint64_t& State();
};

}  // namespace lc

#include "platform/core/Random.h"

namespace lc {

uint64_t& Random::State() {
  static uint64_t state = 0x853c49e6748fea9bULL;
  return state;
}

void Random::InitState(uint64_t seed) {
  State() = 0;
  NextU32();
  State() += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t& state = State();
  uint64_t old = state;
  state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift reduction: unbiased enough for game use and identical everywhere.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace lc

/*
 * Draws normally distributed values in pairs, handing out one and keeping the other for the next
 * call.
 */
#include "common/Tools.h"

#include <cmath>

#include "platform/core/Random.h"

bool Tools::_hasSpare = false;
float Tools::_spareValue = 0;

float Tools::NextGaussian(float mean, float stdDev) {
  if (_hasSpare) {
    _hasSpare = false;
    return _spareValue * stdDev + mean;
  }
  _hasSpare = true;
  float u1 = lc::Random::value();
  float u2 = lc::Random::value();
  float m = std::sqrt(-2.0f * std::log(u1));
  float theta = 6.2831855f * u2;
  // Stored unscaled, so the next caller applies its own mean and deviation.
  _spareValue = m * std::sin(theta);
  return m * std::cos(theta) * stdDev + mean;
}

float Tools::GetNormalFloatRandom(float min, float max) {
  float g = NextGaussian(40, 6);
  // Clamping piles up at the bounds: with min 45, a draw of 38 returns exactly 45.
  if (g < min) return min;
  if (g > max) return max;
  return g;
}

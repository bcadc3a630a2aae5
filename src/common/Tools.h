// Tools: the shared normal-distribution helpers. NextGaussian is the basic trigonometric
// Box-Muller transform and keeps the pair's second value as a spare shared by every caller, so
// two successive calls use one pair of uniform draws whatever their means.
#pragma once

struct Tools {
  static bool _hasSpare;     ///< a spare value is waiting
  static float _spareValue;  ///< the spare, as a standard normal value

  /// One normally distributed value.
  static float NextGaussian(float mean, float stdDev);
  /// A value near 40 (mean 40, deviation 6 whatever the bounds), clamped to [min, max].
  static float GetNormalFloatRandom(float min, float max);
};

// TweenEase: the easing curves of tweens, functions of the time fraction t in [0, 1] that are
// 0 at 0 and 1 at 1 (OutBack and OutElastic overshoot on the way).
#pragma once

namespace lc {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic
};

/// The eased fraction for a time fraction `t` (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t);

}  // namespace lc

// LimitCanvasScale: keeps an interface canvas readable on any screen. It scales the canvas by
// the screen side that binds against the scaler's reference resolution (height on a screen
// wider than the reference, else width) and holds the factor within bounds, so a small phone
// does not shrink buttons below a thumb and a large screen does not blow them up. It runs
// before the first frame and again whenever the screen changes size (the phone turns).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {
class CanvasScaler;
}

class LimitCanvasScale : public lc::Component {
 public:
  float maxScaleFactor = 1.5f;
  float minScaleFactor = 0.8f;
  /// The scaler on the same object, taken before the first frame.
  lc::Ref<lc::CanvasScaler> _canvasScaler;

  void Start() override;
  void Update() override;
  /// Sets the scaler's factor for the current screen and logs it; nothing without a scaler.
  void AdjustCanvasScale();
  /// The factor for a screen of `screen` pixels against `reference` (turned to the screen's
  /// orientation), before the bounds.
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference);

 private:
  glm::ivec2 adjustedFor_{0};  // screen size at the last adjustment
};

#include "ui/LimitCanvasScale.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/widgets/Canvas.h"
#include "ui/TextFormat.h"

float LimitCanvasScale::ScaleFor(glm::vec2 screen, glm::vec2 reference) {
  // A phone held upright is measured against the reference turned the same way, so its widgets
  // keep the size they have held sideways instead of shrinking to fit the long side across.
  if ((screen.x < screen.y) != (reference.x < reference.y)) reference = {reference.y, reference.x};
  if (screen.x / screen.y > reference.x / reference.y) return screen.y / reference.y;
  return screen.x / reference.x;
}

void LimitCanvasScale::Start() {
  _canvasScaler = GetComponent<lc::CanvasScaler>();
  AdjustCanvasScale();
}

void LimitCanvasScale::Update() {
  if (glm::ivec2(lc::Screen::width(), lc::Screen::height()) != adjustedFor_) AdjustCanvasScale();
}

void LimitCanvasScale::AdjustCanvasScale() {
  lc::CanvasScaler* scaler = _canvasScaler.Get();
  if (!scaler) return;
  const int w = lc::Screen::width(), h = lc::Screen::height();
  adjustedFor_ = {w, h};
  float scale = ScaleFor({float(w), float(h)}, scaler->referenceResolution);
  scale = std::clamp(scale, minScaleFactor, maxScaleFactor);
  scaler->SetScaleFactor(scale);
  lc::Log::Info("当前屏幕分辨率：" + std::to_string(w) + "×" + std::to_string(h) + "，缩放因子：" +
                FormatNumber(scale, 2));
}

LC_REGISTER_COMPONENT(LimitCanvasScale, "LimitCanvasScale",
                      .Field("maxScaleFactor", &LimitCanvasScale::maxScaleFactor)
                          .Field("minScaleFactor", &LimitCanvasScale::minScaleFactor))

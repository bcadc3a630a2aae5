// Text: a widget that shows a string, with font size, colour, alignment and wrapping, and
// <color=#RRGGBB>...</color> spans.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
  LowerCenter, LowerRight
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 28;
  glm::vec4 color{0.1f, 0.1f, 0.1f, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool raycastTarget = false;
};

}  // namespace lc

/*
 * Gives drawing widgets their rectangle, final colour and default hit test.
 */
#include "platform/widgets/Graphic.h"

#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"

namespace lc {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(gameObject()); }

glm::vec4 Graphic::DrawColor() const {
  glm::vec4 c = color * tint;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

// Tests the rectangle alone, so transparent parts count as hits too; raycastTarget is not
// consulted here.
bool Graphic::Raycast(glm::vec2 screenPoint) const {
  return isActiveAndEnabled() && rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace lc

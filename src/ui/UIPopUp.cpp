/*
 * Moves, fades and finally hides a pop-up from one running clock, which OnEnable sets back to
 * zero.
 */
#include "ui/UIPopUp.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/widgets/Canvas.h"

void UIPopUp::Update() {
  float dt = lc::Time::Get().deltaTime;
  elapsed_ += dt;
  transform().Translate({0, rise * dt, 0}, true);
  // Halfway through the default 0.8 s the alpha is 0.5; the floor on duration avoids a division by
  // zero.
  if (auto* group = GetComponent<lc::CanvasGroup>())
    group->alpha = std::clamp(1.0f - elapsed_ / std::max(duration, 1e-3f), 0.0f, 1.0f);
  if (elapsed_ >= duration) gameObject().SetActive(false);
}

LC_REGISTER_COMPONENT(UIPopUp, "UIPopUp",
                      .Field("rise", &UIPopUp::rise).Field("duration", &UIPopUp::duration))

/*
 * Keeps the hover and press state of pressable widgets, tints their target graphic to match, and
 * raises a button's events. The state is not stored: currentState works it out from two pointer
 * counts and the interactable checks whenever it is asked. Button wraps the base pointer handlers,
 * so its listeners run after the counts and tint have been updated.
 */
#include "platform/widgets/Selectable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"

namespace lc {

// Runs a call that names its method as text. A lost target or unknown method is logged and
// otherwise ignored.
void InvokeWidgetCall(const WidgetCall& call) {
  GameObject* target = call.target.Get();
  if (!target) {
    Log::Error("widget call \"" + call.method + "\": its target is gone");
    return;
  }
  if (!ComponentRegistry::Get().InvokeOn(*target, call.method))
    Log::Error("widget call: no operation \"" + call.method + "\" on " + target->Path());
}

void Selectable::Awake() {
  RectTransform::Ensure(gameObject());
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

// The order of the tests is the priority: disabled hides a press, and a press hides a hover.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressCount_ > 0) return SelectionState::Pressed;
  if (hoverCount_ > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g || !colorTint) return;
  switch (currentState()) {
    case SelectionState::Normal:
      g->tint = normalColor;
      break;
    case SelectionState::Highlighted:
      g->tint = highlightedColor;
      break;
    case SelectionState::Pressed:
      g->tint = pressedColor;
      break;
    case SelectionState::Disabled:
      g->tint = disabledColor;
      break;
  }
}

// Repeated each frame because the interactable flag or a canvas group can change without a pointer
// event.
void Selectable::Update() { ApplyTint(); }

void Selectable::OnDisable() {
  // Forgets pointers still down or hovering, so the widget does not come back pressed.
  hoverCount_ = pressCount_ = 0;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  // A count, not a flag: with two fingers down, the widget stays pressed until both lift.
  if (IsInteractable()) ++pressCount_;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // A press refused while non-interactable was not counted, so its release must not take the count
  // below zero.
  if (pressCount_ > 0) --pressCount_;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& e) {
  bool accepted = IsInteractable();
  Selectable::OnPointerDown(e);
  if (accepted) onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  // Read before the base call, which may drop the count to zero.
  bool wasPressed = isPressed();
  Selectable::OnPointerUp(e);
  if (wasPressed) onRelease.Invoke();  // even if it turned non-interactable meanwhile
}

void Button::OnPointerClick(const PointerEventData&) {
  // Checked again here, so a button disabled during the press still raises onRelease but not
  // onClick.
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Selectable, "Selectable",
                      .Field("interactable", &lc::Selectable::interactable)
                          .Field("targetGraphic", &lc::Selectable::targetGraphic)
                          .Field("colorTint", &lc::Selectable::colorTint)
                          .Field("normalColor", &lc::Selectable::normalColor)
                          .Field("highlightedColor", &lc::Selectable::highlightedColor)
                          .Field("pressedColor", &lc::Selectable::pressedColor)
                          .Field("disabledColor", &lc::Selectable::disabledColor)
                          .Field("navigation", &lc::Selectable::navigation)
                          .Field("focusFirst", &lc::Selectable::focusFirst))
LC_REGISTER_COMPONENT(lc::Button, "Button",
                      .Base("Selectable")
                          .Field("onClick", &lc::Button::onClick)
                          .Field("onPress", &lc::Button::onPress)
                          .Field("onRelease", &lc::Button::onRelease))

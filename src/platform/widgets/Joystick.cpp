/*
 * Turns one finger's drag into a steering direction, with the input stick in its place while no
 * finger holds the joystick. OnPointerDown claims it for one pointer id, OnDrag and OnPointerUp
 * ignore other ids, and Release gives it up. `input_` carries the drag's result to Direction.
 */
#include "platform/widgets/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/widgets/RectTransform.h"

namespace lc {

void Joystick::Awake() { RectTransform::Ensure(gameObject()); }

// In canvas units. The floor of 1 keeps OnDrag from dividing by zero when the background has no
// width.
float Joystick::Range() const {
  if (handleRange > 0) return handleRange;
  if (RectTransform* b = background.Get()) return std::max(1.0f, b->rect().size.x * 0.5f);
  return 50;
}

glm::vec2 Joystick::Direction() const {
  if (isHeld()) return input_;
  return glm::clamp(Input::Get().stick(), glm::vec2(-1), glm::vec2(1));
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (isHeld()) return;  // another finger steers already
  pointerId_ = e.pointerId;
  if (RectTransform* b = background.Get()) {
    // Recorded once, before the base first moves, so that later presses cannot take a moved
    // position for the resting one.
    if (!haveRest_) {
      restPosition_ = b->anchoredPosition;
      haveRest_ = true;
    }
    if (dynamicBase) {
      glm::vec3 p = b->transform().position();
      b->transform().SetPosition({e.position.x, e.position.y, p.z});
      b->Apply();
    }
  }
  // The press itself steers, and it comes after the base has moved because OnDrag measures from
  // the base's position.
  OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  RectTransform* b = background.Get();
  glm::vec2 centre = b ? glm::vec2(b->transform().position())
                       : RectTransform::Ensure(gameObject()).ScreenRect().center();
  float scale = std::abs(b ? b->transform().lossyScale().x : transform().lossyScale().x);
  // Pointer positions are pixels, so the range is scaled: 50 units at scale 2 are 100 pixels, and
  // a drag of 60 gives 0.6.
  float rangePixels = Range() * (scale > 0 ? scale : 1);
  glm::vec2 v = (e.position - centre) / rangePixels;
  float length = glm::length(v);
  if (length > 1) v /= length;
  // Inside the dead zone the input is zero, yet the handle still follows the finger.
  input_ = length < deadZone ? glm::vec2(0) : v;
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * Range());
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointerId_) Release();
}

// Also runs from OnDisable, perhaps before any press; haveRest_ then leaves the base where it is.
void Joystick::Release() {
  pointerId_ = kNone;
  input_ = glm::vec2(0);
  if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(0);
  if (RectTransform* b = background.Get(); b && haveRest_) b->anchoredPosition = restPosition_;
}

void Joystick::OnDisable() { Release(); }

// With no finger down, the handle mirrors the input stick.
void Joystick::Update() {
  if (isHeld()) return;
  if (RectTransform* h = handle.Get()) h->anchoredPosition = Direction() * Range();
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Joystick, "Joystick",
                      .Field("background", &lc::Joystick::background)
                          .Field("handle", &lc::Joystick::handle)
                          .Field("handleRange", &lc::Joystick::handleRange)
                          .Field("deadZone", &lc::Joystick::deadZone)
                          .Field("dynamicBase", &lc::Joystick::dynamicBase))

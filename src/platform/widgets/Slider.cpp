/*
 * Turns pointer positions into slider and scrollbar values, and values back into anchors. A press
 * or drag becomes a 0..1 fraction along the track's axis, which is mapped to a value, clamped by
 * Set and written to the anchors of the handle (and fill). Listeners are told after the visuals
 * have moved, and only when the value really changed. Both widgets also rewrite their anchors on
 * every Update, so a direct write to a public field still shows.
 */
#include "platform/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"

namespace lc {

namespace {
int Axis(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
// The rectangle a handle or fill moves in: the parent of the moving part, else the widget.
const RectTransform& Track(const Component& self, const Ref<RectTransform>& a,
                           const Ref<RectTransform>& b) {
  // The first reference that has a parent rectangle wins, so callers pass the handle before the
  // fill. The part itself can't be the track, because its own rectangle moves with the value.
  for (const Ref<RectTransform>* r : {&a, &b})
    if (RectTransform* part = r->Get())
      if (RectTransform* p = part->parentRect()) return *p;
  return RectTransform::Ensure(self.gameObject());
}
// Projects the pointer onto one axis of the track. With a local minimum of -100 and a size of 200,
// a local position of 50 gives 150 / 200 = 0.75, or 0.25 when reversed. A pointer beyond either
// end clamps to that end.
float FractionAt(const RectTransform& track, glm::vec2 screenPoint, SliderDirection d) {
  int axis = Axis(d);
  WidgetRect r = track.rect();
  glm::vec2 local = track.ScreenToLocal(screenPoint);
  float t = r.size[axis] > 0 ? (local[axis] - r.min()[axis]) / r.size[axis] : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return Reversed(d) ? 1 - t : t;
}
}  // namespace

// Slider ------------------------------------------------------------------------------------

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (maxValue == minValue) return 0;
  // A range with minValue above maxValue works too: 10 to 0 with value 4 gives -6 / -10 = 0.6.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs ordered bounds, and the range may run backwards.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag that stays within one whole step doesn't
  // notify.
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = Axis(direction);
  bool rev = Reversed(direction);
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // The fill grows from the end where the value is lowest: at t = 0.25 it spans 0..0.25, or
    // 0.75..1 when reversed. The other axis keeps its anchors.
    fill->anchorMin[axis] = rev ? 1 - t : 0;
    fill->anchorMax[axis] = rev ? 1 : t;
  }
  if (RectTransform* h = handleRect.Get())
    h->anchorMin[axis] = h->anchorMax[axis] = rev ? 1 - t : t;
}

void Slider::SetFromPointer(glm::vec2 p) {
  SetNormalizedValue(FractionAt(Track(*this, handleRect, fillRect), p, direction));
}

void Slider::OnPointerDown(const PointerEventData& e) {
  // The press count is private to Selectable, so the base has to see the press for the isPressed()
  // test in OnDrag to work.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable() && isPressed()) SetFromPointer(e.position);
}

// Scrollbar ---------------------------------------------------------------------------------

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Scrollbar::Update() {
  Selectable::Update();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  int axis = Axis(direction);
  float s = std::clamp(size, 0.0f, 1.0f);
  // The handle travels over what its own length leaves free. Value 0.5 with size 0.2 spans
  // 0.4..0.6; mirrored, value 0.25 goes from 0.2..0.4 to 0.6..0.8.
  float lo = value * (1 - s), hi = lo + s;
  if (Reversed(direction)) {
    float a = 1 - hi, b = 1 - lo;
    lo = a;
    hi = b;
  }
  h->anchorMin[axis] = lo;
  h->anchorMax[axis] = hi;
}

// Inverse of UpdateVisuals: the value that would centre the handle on the pointer. With size 0.2,
// fraction 0.5 gives (0.5 - 0.1) / 0.8 = 0.5. The result may leave 0..1 near the ends, and Set
// clamps it; clamping here would spoil the grab offset. A handle that fills the track has nowhere
// to go and gives 0.
float Scrollbar::ValueAt(glm::vec2 p) const {
  float t = FractionAt(Track(*this, handleRect, handleRect), p, direction);
  float s = std::clamp(size, 0.0f, 1.0f);
  return s >= 1 ? 0 : (t - s * 0.5f) / (1 - s);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  RectTransform* h = handleRect.Get();
  if (h && h->ContainsScreenPoint(e.position)) {
    grabOffset_ = ValueAt(e.position) - value;  // keep the handle where it was grabbed
  } else {
    // After a jump the handle is centred on the pointer, so an offset left from an earlier grab
    // would shift the following drag.
    grabOffset_ = 0;
    SetValue(ValueAt(e.position));
  }
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (IsInteractable() && isPressed()) SetValue(ValueAt(e.position) - grabOffset_);
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Slider, "Slider",
                      .Base("Selectable")
                          .Field("fillRect", &lc::Slider::fillRect)
                          .Field("handleRect", &lc::Slider::handleRect)
                          .Field("direction", &lc::Slider::direction)
                          .Field("minValue", &lc::Slider::minValue)
                          .Field("maxValue", &lc::Slider::maxValue)
                          .Field("wholeNumbers", &lc::Slider::wholeNumbers)
                          .Field("value", &lc::Slider::value)
                          .Field("onValueChanged", &lc::Slider::onValueChanged))
LC_REGISTER_COMPONENT(lc::Scrollbar, "Scrollbar",
                      .Base("Selectable")
                          .Field("handleRect", &lc::Scrollbar::handleRect)
                          .Field("direction", &lc::Scrollbar::direction)
                          .Field("value", &lc::Scrollbar::value)
                          .Field("size", &lc::Scrollbar::size)
                          .Field("onValueChanged", &lc::Scrollbar::onValueChanged))

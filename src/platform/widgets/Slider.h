// Slider: a value between `minValue` and `maxValue` (0..1 by default) set by dragging along the
// slider's rectangle. It drives a fill rectangle (its anchors span the value) and a handle
// (anchored at the value). SetValue notifies listeners; SetValueWithoutNotify, for code that
// shows a stored setting, does not.
#pragma once

#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvent.h"

namespace lc {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
NLOHMANN_JSON_SERIALIZE_ENUM(SliderDirection, {{SliderDirection::LeftToRight, "LeftToRight"},
                                               {SliderDirection::RightToLeft, "RightToLeft"},
                                               {SliderDirection::BottomToTop, "BottomToTop"},
                                               {SliderDirection::TopToBottom, "TopToBottom"}})

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  /// The current value; read it freely, write it with SetValue or SetValueWithoutNotify.
  float value = 0;
  WidgetEvent<float> onValueChanged;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  /// Moves the fill and handle to the value.
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  void SetFromPointer(glm::vec2 screenPoint);
};

/// Scrollbar: a handle of `size` (a fraction of the track) whose position is `value`, 0..1.
/// Dragging the handle moves it by the pointer's travel; pressing the track jumps to it.
class Scrollbar : public Selectable {
 public:
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float value = 0;  ///< read freely; write with SetValue or SetValueWithoutNotify
  float size = 0.2f;
  WidgetEvent<float> onValueChanged;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float ValueAt(glm::vec2 screenPoint) const;
  float grabOffset_ = 0;  // value under the pointer minus the value, while dragging
};

}  // namespace lc

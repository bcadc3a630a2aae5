// Joystick: the on-screen stick. Its own rectangle is the zone a thumb may land in; the base
// and the handle appear where the thumb lands, so a touch a little off the drawn circle still
// steers. Dragging reports a direction with components in [-1, 1] (1 at `handleRange` units
// from the base's centre), zero inside the dead zone and when released. While no pointer
// holds it, it reports the keyboard or gamepad direction from Input, so every control feeds
// the same stick. One pointer holds it at a time; other fingers are free for buttons.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/widgets/PointerHandler.h"

namespace lc {

class RectTransform;

class Joystick : public Component, public PointerHandler {
 public:
  Ref<RectTransform> background;  ///< the base circle, a child of the zone
  Ref<RectTransform> handle;      ///< the knob, a child of the base
  float handleRange = 0;          ///< units; 0: half the base's width
  float deadZone = 0.1f;          ///< fraction of the range
  /// The base follows the thumb to where it lands; else it stays at its place.
  bool dynamicBase = true;

  /// The direction now: the held pointer's, else Input's stick.
  glm::vec2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  bool isHeld() const { return pointerId_ != kNone; }

  void Awake() override;
  void OnDisable() override;
  /// Shows the keyboard or gamepad direction on the handle while no pointer holds it.
  void Update() override;

  bool RaycastsOwnRect() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  static constexpr int kNone = -1000;
  float Range() const;
  void Release();
  int pointerId_ = kNone;
  glm::vec2 input_{0};         // from the held pointer
  glm::vec2 restPosition_{0};  // the base's anchored position when idle
  bool haveRest_ = false;
};

}  // namespace lc

// PointerHandler: what a widget implements to take pointer events from the widget system. The
// system raycasts each pointer front to back, takes the front-most graphic that accepts rays,
// and sends the events to the nearest handler on that object or above it. A press belongs to
// one pointer id: its drags and its release go to the handler that took the press, so several
// fingers can use several widgets at once.
#pragma once

#include <glm/glm.hpp>

namespace lc {

struct PointerEventData {
  int pointerId = 0;           ///< finger id, 0 for the mouse, -1 for a scripted click
  glm::vec2 position{0};       ///< screen pixels, y-up (origin bottom-left)
  glm::vec2 pressPosition{0};  ///< where the press began
  glm::vec2 delta{0};          ///< movement since the last event of this pointer
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  /// A press and release on the same handler.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  /// A handler may be a raycast target by its own rectangle, without a graphic (a joystick's
  /// zone).
  virtual bool RaycastsOwnRect() const { return false; }
};

}  // namespace lc

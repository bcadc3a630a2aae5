// RectTransform: the rectangle of a widget, placed inside its parent's rectangle by anchors (a
// fraction of the parent's size per corner), a pivot, an anchored position and a size delta.
// It sits beside the object's Transform and keeps it in step: the widget system writes the
// Transform's local position from the anchored position, and a Transform moved by game code or a
// tween is read back into the anchored position. Canvas units are y-up; a root canvas places its
// Transform so that world positions of widgets are screen pixels from the bottom-left corner.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

/// An axis-aligned rectangle: `position` is its lower-left corner.
struct WidgetRect {
  glm::vec2 position{0};
  glm::vec2 size{0};
  glm::vec2 min() const { return position; }
  glm::vec2 max() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
           p.y <= position.y + size.y;
  }
};

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  ///< fractions of the parent's rectangle, (0,0) lower-left
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};    ///< fraction of this rectangle the position refers to
  glm::vec2 anchoredPosition{0};  ///< pivot relative to the anchors' reference point; units
  glm::vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span; units

  /// The RectTransform of `object`, added when it has none.
  static RectTransform& Ensure(GameObject& object);

  /// The nearest RectTransform above this one, or null at a root.
  RectTransform* parentRect() const;
  /// The rectangle in this object's local space (origin at the pivot). Computed on demand.
  WidgetRect rect() const;
  glm::vec2 size() const { return rect().size; }
  /// Axis-aligned bounds of the rectangle in screen pixels, y-up (origin bottom-left).
  WidgetRect ScreenRect() const;
  /// The four corners in world (screen pixel) space: lower-left, upper-left, upper-right,
  /// lower-right.
  void GetWorldCorners(glm::vec3 corners[4]) const;
  /// Whether a screen point (pixels, y-up) lies inside the rectangle, rotation and scale
  /// included.
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  /// Screen point (pixels, y-up) into this rectangle's local space.
  glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

  /// Sets the width and height along the anchors (sizeDelta accounts for the anchors' span).
  void SetSizeWithCurrentAnchors(glm::vec2 size);
  void SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition = p;
    Apply();
  }
  /// Writes the Transform from the fields now (the widget system does it every frame).
  void Apply();
  /// Same, given the parent's size; used by the layout pass, which walks down the tree.
  void ApplyWithParentSize(glm::vec2 parentSize, glm::vec2 parentPivot);

  void Awake() override;

 private:
  glm::vec2 ParentSize(glm::vec2* parentPivot) const;
  bool synced_ = false;  // false until the fields have been written to the Transform once
  glm::vec2 lastAnchored_{0};
  glm::vec2 lastLocal_{0};
  mutable const GameObject* cachedParentObject_ = nullptr;
  mutable Ref<RectTransform> cachedParent_;
};

}  // namespace lc

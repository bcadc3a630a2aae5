// ArrowFlip: turns the arrow of a dropdown so it points down while the list is closed and up
// while it is open, by rotating the arrow image half a turn or by mirroring it vertically.
#pragma once

#include "platform/core/Component.h"

namespace lc {
class Dropdown;
class RectTransform;
}  // namespace lc

class ArrowFlip : public lc::Component {
 public:
  lc::Ref<lc::RectTransform> arrowRect;  ///< the arrow image (scene)
  lc::Ref<lc::Dropdown> dropdown;        ///< the dropdown it belongs to (scene)
  bool isArrowDown = true;               ///< the arrow's resting direction is down
  bool useRotation = true;               ///< true: turn the arrow; false: mirror it
  bool isDropdownOpen = false;

  /// Checks its references, sets the resting direction and listens to the dropdown: to its
  /// button's clicks when it has one, else to its value changes.
  void Start() override;
  void ResetArrowDirection();
  /// Flips the open state and points the arrow to match.
  void ToggleArrow();

 private:
  void Point(bool flipped);
};

// PortraitLayout: where a widget goes when the phone is held upright. A layout is drawn for the
// wide screen; a widget that must move, grow or shrink on a tall one carries this component with
// the values that differ there (anchors, pivot, position, size, scale). Values left out keep the
// wide layout's. It follows the screen orientation whenever it changes, both ways.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class PortraitLayout : public lc::Component {
 public:
  /// The portrait values; NaN (the default) keeps the wide value.
  glm::vec2 anchorMin = Unset2();
  glm::vec2 anchorMax = Unset2();
  glm::vec2 pivot = Unset2();
  glm::vec2 anchoredPosition = Unset2();
  glm::vec2 sizeDelta = Unset2();
  glm::vec3 scale = glm::vec3(Unset2().x);

  void Awake() override;
  void OnEnable() override { Follow(); }
  void Update() override { Follow(); }

  /// Applies the layout of the current orientation if it is not the one shown.
  void Follow();

 private:
  static glm::vec2 Unset2();
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec3 scale;
  };
  Placement wide_{};
  int shown_ = 0;  // the orientation laid out, 0 before the first
};

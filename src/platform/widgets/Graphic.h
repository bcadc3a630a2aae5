// Graphic: the base of widgets that draw (Image, Text). A graphic has a colour, a tint that
// a selectable's colour transition multiplies in, and whether it takes pointer raycasts. It
// draws into the canvas's mesh in the order of the hierarchy, so later siblings lie in front.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class RectTransform;
class WidgetMeshBuilder;

class Graphic : public Component {
 public:
  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;
  /// Multiplier of `color` set by a Button's (or other selectable's) state; 1 otherwise.
  glm::vec4 tint{1, 1, 1, 1};

  RectTransform& rectTransform() const;
  /// color × tint × the opacity of the canvas groups above.
  glm::vec4 DrawColor() const;
  /// Whether a screen point (pixels, y-up) hits this graphic.
  virtual bool Raycast(glm::vec2 screenPoint) const;
  /// Appends this graphic's triangles (screen pixels) to `out`.
  virtual void BuildMesh(WidgetMeshBuilder& out) = 0;
  /// The size this graphic would like in a layout (canvas units); negative: no preference.
  virtual float PreferredWidth() { return -1; }
  virtual float PreferredHeight(float /*width*/) { return -1; }

  void Awake() override;
};

}  // namespace lc

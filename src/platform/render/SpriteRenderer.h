// SpriteRenderer: a flat picture in the world, for flat figures and effects. As a billboard it
// turns to face the camera each frame; otherwise it lies in its object's XY plane, seen from
// the object's -Z side. It is drawn after the solid world, blended, far ones first. Without
// pixels (a sprite not drawn yet, or none named) it shows a soft disc in `color`.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace lc {

class Sprite;

class SpriteRenderer : public Component {
 public:
  std::string spriteName;  ///< a sprite of assets/Sprites; resolved on Awake
  Sprite* sprite = nullptr;
  glm::vec4 color{1, 1, 1, 1};
  float size = 1.0f;  ///< height in metres; the width follows the sprite's aspect
  glm::vec2 pivot{0.5f,
                  0.5f};  ///< the point of the picture at the object's position (0,0 bottom-left)
  bool billboard = true;
  bool flipX = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

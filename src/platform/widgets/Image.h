// Image: a widget that shows a sprite (or a plain colour) tinted by `color`, optionally filled
// only in part (a progress bar, a radial timer).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class Sprite;

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Component {
 public:
  std::string spriteName;  ///< a sprite of assets/Sprites; resolved on Awake
  Sprite* sprite = nullptr;
  glm::vec4 color{1, 1, 1, 1};
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  ///< 0..1
  bool preserveAspect = false;
  bool raycastTarget = true;

  void Awake() override;
  void SetSprite(Sprite* s) { sprite = s; }
};

}  // namespace lc

// Sprite: a 2D picture for widgets and billboards, loaded by name from assets/Sprites/ (a PNG,
// or a small JSON vector recipe drawn at load, see SpriteRecipe.h). RGBA8 pixels, row 0 at the
// top, straight (not premultiplied) alpha. `border` marks the edges that a sliced image keeps
// unstretched (a rounded button background stretched to any size).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

class Sprite : public Asset {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  ///< width * height * 4
  /// Recipe, for sprites drawn from a description.
  json recipe;
  glm::vec4 border{0};  ///< pixels kept unstretched: left, bottom, right, top
  /// Bumped when the pixels change, so a renderer knows to upload them again.
  uint32_t version = 1;

  /// The sprite of assets/Sprites/<name>; nullptr (logged once) when missing.
  static Sprite* Find(const std::string& name);
};

}  // namespace lc

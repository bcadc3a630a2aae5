// Sprite: a 2D picture for widgets and billboards, loaded by name from assets/Sprites/ (a PNG,
// or a small JSON vector recipe drawn at load). RGBA8 pixels, row 0 at the top.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

class Sprite : public Asset {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  ///< width * height * 4
  /// Recipe, for sprites drawn from a description.
  json recipe;
};

}  // namespace lc

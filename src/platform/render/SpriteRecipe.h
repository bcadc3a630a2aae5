// SpriteRecipe: the small vector drawings under assets/Sprites/*.json, rasterised with smooth
// edges when they load. Pixel coordinates, origin top-left, y down:
//   { "width": 128, "height": 128, "border": [l, b, r, t],      (optional, for sliced images)
//     "shapes": [
//       { "type": "roundRect", "rect": [x, y, w, h], "radius": 20, "fill": "#FFFFFF" },
//       { "type": "circle", "center": [x, y], "radius": 50, "fill": "#FFD23F",
//         "stroke": "#B8860B", "strokeWidth": 6 },
//       { "type": "ellipse", "center": [x, y], "radii": [rx, ry], "fill": "#..." },
//       { "type": "polygon", "points": [[x, y], ...], "fill": "#..." },
//       { "type": "line", "from": [x, y], "to": [x, y], "width": 8, "fill": "#..." } ] }
// Shapes are painted in order; a stroke lies centred on the outline; either may be left out.
#pragma once

#include <string>

#include "platform/core/Json.h"

namespace lc {

class Sprite;

/// Draws `recipe` into `sprite` (size, pixels, border). False with a reason when malformed.
bool RasteriseSpriteRecipe(const json& recipe, Sprite& sprite, std::string& error);

}  // namespace lc

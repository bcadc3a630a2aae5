// Image: a widget that shows a sprite (or a plain colour) tinted by `color`, optionally filled
// only in part (a progress bar, a radial timer), stretched, sliced by the sprite's border, or
// kept at the sprite's aspect ratio.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Json.h"
#include "platform/widgets/Graphic.h"

namespace lc {

class Sprite;

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
NLOHMANN_JSON_SERIALIZE_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                                          {FillMethod::Vertical, "Vertical"},
                                          {FillMethod::Radial360, "Radial360"}})
enum class ImageType { Simple = 0, Sliced = 1 };
NLOHMANN_JSON_SERIALIZE_ENUM(ImageType,
                             {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}})

class Image : public Graphic {
 public:
  std::string spriteName;  ///< a sprite of assets/Sprites; resolved on Awake
  Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  ///< 0..1
  /// Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial
  /// 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< radial only
  bool preserveAspect = false;

  Image() { raycastTarget = true; }
  void Awake() override;
  void SetSprite(Sprite* s) { sprite = s; }
  /// Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void BuildMesh(WidgetMeshBuilder& out) override;
  float PreferredWidth() override;
  float PreferredHeight(float width) override;
};

}  // namespace lc

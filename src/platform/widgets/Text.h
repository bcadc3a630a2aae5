// Text: a widget that shows a string, with font size, colour, alignment, wrapping, line breaks
// and <color=#RRGGBB>...</color> spans. Lines are laid out in canvas units from the font's
// metrics, so measuring works headless; glyph pictures are rasterised only when drawn. The
// layout is cached and redone when the string, size or rectangle changes. A text that would
// run out of its rectangle at its size (best fit, on by default) is laid out at the largest
// smaller size that fits, down to `minFontSize`, so one string serves every language.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/widgets/Graphic.h"

namespace lc {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::UpperRight, "UpperRight"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::MiddleRight, "MiddleRight"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"},
                                          {TextAnchor::LowerRight, "LowerRight"}})

/// One glyph placed by a text layout: pen position of its baseline origin (canvas units,
/// y-up, relative to the rectangle's lower-left corner) and its colour.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  glm::vec2 origin{0};
  glm::vec4 color{1};    ///< the span's colour, when `spanned`
  bool spanned = false;  ///< inside a <color> span; else drawn in the text's colour
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  float width = 0;       ///< widest line
  float height = 0;      ///< all lines
  float fontSize = 0;    ///< the size laid out at (smaller than asked under best fit)
  bool cutWord = false;  ///< a word wider than a line was broken inside
  /// Where the lines' letters reach, relative to the box's lower-left corner: from the first
  /// line's start to the widest line's end, from below the last baseline's descenders to the
  /// first line's cap height (canvas units).
  glm::vec2 inkMin{0}, inkMax{0};
  /// The letters stay inside a box of `size` and no word is broken.
  bool FitsIn(glm::vec2 size) const;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 28;  ///< canvas units, the height of one em
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  ///< wrap at the rectangle's width; else lines run over it
  bool richText = true;
  float lineSpacing = 1.0f;  ///< multiple of the font's line height
  bool bestFit = true;       ///< shrink to fit the rectangle rather than run over it
  float minFontSize = 12;    ///< the smallest size best fit goes to (canvas units)

  Text() {
    raycastTarget = false;
    color = {0.1f, 0.1f, 0.1f, 1};
  }

  /// The layout for the current rectangle (cached).
  const TextLayout& Layout();
  /// Width of the unwrapped text; height of the text wrapped at `width` (canvas units).
  float PreferredWidth() override;
  float PreferredHeight(float width) override;

  void BuildMesh(WidgetMeshBuilder& out) override;

 private:
  TextLayout layout_;
  std::string cachedText_;
  glm::vec4 cachedKey_{-1};  // font size, width, height, flags
  glm::vec2 cachedFit_{-1};  // line spacing, smallest size
  // Measurements, remembered for the string and settings they were made with (layout groups
  // ask every frame).
  struct Measure {
    std::string text;
    glm::vec4 key{-1};
    float value = 0;
  };
  Measure width_, height_;
  TextLayout scratch_;
};

/// Lays out `text` (UTF-8) at `fontSize` in a box of `boxSize` (wrapping when `wrap`); glyph
/// origins are relative to the box's lower-left corner.
void LayoutText(const std::string& text, float fontSize, glm::vec2 boxSize, bool wrap,
                bool richText, TextAnchor alignment, float lineSpacing, TextLayout& out);

}  // namespace lc

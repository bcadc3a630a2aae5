// Font: the one typeface of the interface (Noto Sans CJK SC: Simplified Chinese and Latin in
// one face), read with stb_truetype. Metrics are in canvas units for a font size (the em
// height). Glyph pictures are rasterised on demand, per pixel size, into one RGBA atlas whose
// first pixels are white so plain rectangles share the text's texture. The file comes from
// the environment variable LANECAT_FONT (and LANECAT_FONT_INDEX), a path set by the game, or
// the system font folders.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lc {

/// A rasterised glyph in the atlas. Offsets in pixels from the pen position, y-up.
struct AtlasGlyph {
  glm::vec2 offset{0};  ///< lower-left corner of the picture relative to the baseline origin
  glm::vec2 size{0};    ///< pixels; 0 for blank glyphs (space)
  glm::vec2 uvMin{0}, uvMax{0};
};

class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  std::vector<uint8_t> pixels;  ///< kSize * kSize * 4
  uint32_t version = 1;         ///< bumped when pixels change
  /// The centre of the white block in the top-left corner, for plain rectangles.
  static glm::vec2 WhiteUv() { return glm::vec2(2.0f / kSize); }
};

class Font {
 public:
  /// The interface font, loaded on first use; nullptr (logged once) when no file is found.
  static Font* Default();
  /// Chooses the font file before (or instead of) the automatic search; resets the default.
  static void SetDefaultPath(const std::string& path, int faceIndex);
  /// The file the default font was read from ("" when none).
  static const std::string& DefaultPath();

  ~Font();
  /// Metrics for a font size in canvas units.
  float Ascent(float size) const { return ascent_ * Scale(size); }
  float Descent(float size) const { return descent_ * Scale(size); }  ///< negative
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }
  float Advance(uint32_t codepoint, float size);
  bool HasGlyph(uint32_t codepoint);

  /// The picture of a glyph at `pixelSize` (the em height in pixels), rasterised into the atlas
  /// when first asked for. When the atlas is full it is cleared and refilled.
  const AtlasGlyph& Glyph(uint32_t codepoint, int pixelSize);
  FontAtlas& atlas() { return atlas_; }
  /// Called when the atlas was cleared: cached glyph pictures are invalid.
  uint32_t atlasGeneration() const { return atlasGeneration_; }

 private:
  Font() = default;
  bool Open(const std::string& path, int faceIndex, std::string& error);
  float Scale(float size) const { return size * unitsToEm_; }
  struct GlyphInfo {
    int index = 0;
    float advance = 0;  // font units
  };
  const GlyphInfo& Info(uint32_t codepoint);
  void ClearAtlas();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> data_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, unitsToEm_ = 0;
  std::unordered_map<uint32_t, GlyphInfo> info_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;  // (pixel size << 32) | codepoint
  FontAtlas atlas_;
  uint32_t atlasGeneration_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::vector<uint8_t> scratch_;
};

}  // namespace lc

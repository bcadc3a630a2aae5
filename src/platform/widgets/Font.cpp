/*
 * Loads a font file and turns code points into metrics and atlas pictures. Default tries candidate
 * files in order and keeps the first that Open accepts. Open keeps the file's bytes in `data_`,
 * because stb_truetype goes on reading them for as long as the face is used. Info caches metrics
 * in font units, and Glyph uses them to rasterise into shelves, rows of the atlas filled from left
 * to right. ClearAtlas drops the pictures and restarts the shelves but keeps the metrics.
 */
#include "platform/widgets/Font.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"

namespace lc {

struct Font::Impl {
  stbtt_fontinfo info;
};

namespace {
// `tried` remembers a failed search, so later calls to Default return null without reading files
// or logging again.
struct DefaultFont {
  std::unique_ptr<Font> font;
  bool tried = false;
  std::string chosenPath;
  int chosenIndex = 0;
  std::string loadedPath;
};
DefaultFont& Defaults() {
  static DefaultFont d;
  return d;
}
bool IsNotoCjkCollection(const std::string& path) {
  return path.find("NotoSansCJK") != std::string::npos && path.ends_with(".ttc");
}
}  // namespace

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// Destroys the current default font, so pointers from Default and glyph references taken from it
// end here. The new file is read at the next call of Default, where a non-empty LANECAT_FONT still
// goes first.
void Font::SetDefaultPath(const std::string& path, int faceIndex) {
  DefaultFont& d = Defaults();
  d.chosenPath = path;
  d.chosenIndex = faceIndex;
  d.font.reset();
  d.tried = false;
  d.loadedPath.clear();
}

const std::string& Font::DefaultPath() { return Defaults().loadedPath; }

Font* Font::Default() {
  DefaultFont& d = Defaults();
  if (d.font || d.tried) return d.font.get();
  d.tried = true;
  struct Candidate {
    std::string path;
    int index;
  };
  std::vector<Candidate> candidates;
  if (const char* env = std::getenv("LANECAT_FONT"); env && *env) {
    const char* idx = std::getenv("LANECAT_FONT_INDEX");
    // Without an index variable, a path that contains "NotoSansCJK" and ends in ".ttc" gets face
    // 2, other files face 0.
    int index = idx && *idx ? std::atoi(idx) : (IsNotoCjkCollection(env) ? 2 : 0);
    candidates.push_back({env, index});
  }
  if (!d.chosenPath.empty()) candidates.push_back({d.chosenPath, d.chosenIndex});
  // Face 2 of the collection is the Simplified Chinese one.
  candidates.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2});
  candidates.push_back({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0});
  std::string errors;
  for (const Candidate& c : candidates) {
    // std::make_unique cannot reach the private constructor; this static member can.
    std::unique_ptr<Font> font(new Font());
    std::string error;
    if (font->Open(c.path, c.index, error)) {
      d.font = std::move(font);
      d.loadedPath = c.path;
      return d.font.get();
    }
    errors += " " + error + ";";
  }
  Log::Error("no interface font found (set LANECAT_FONT):" + errors);
  return nullptr;
}

bool Font::Open(const std::string& path, int faceIndex, std::string& error) {
  // Opened at the end so that tellg gives the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::streamoff size = in.tellg();
  if (size <= 0) {
    error = path + ": empty";
    return false;
  }
  data_.resize(size_t(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data_.data()), size)) {
    error = path + ": cannot read";
    return false;
  }
  int offset = stbtt_GetFontOffsetForIndex(data_.data(), faceIndex);
  impl_ = std::make_unique<Impl>();
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset)) {
    error = path + ": no font face " + std::to_string(faceIndex);
    impl_.reset();
    data_.clear();
    return false;
  }
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
  ascent_ = float(ascent);
  descent_ = float(descent);
  lineGap_ = float(lineGap);
  // Scale for an em of 1, which Scale() multiplies by the font size. With 1000 units per em it is
  // 0.001, so an advance of 500 at size 26 comes to 13.
  unitsToEm_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  ClearAtlas();
  return true;
}

// A character the font lacks is cached too, with index 0, which is what HasGlyph tests for.
const Font::GlyphInfo& Font::Info(uint32_t codepoint) {
  auto it = info_.find(codepoint);
  if (it != info_.end()) return it->second;
  GlyphInfo g;
  g.index = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, g.index, &advance, &bearing);
  g.advance = float(advance);
  return info_.emplace(codepoint, g).first->second;
}

float Font::Advance(uint32_t codepoint, float size) {
  return Info(codepoint).advance * Scale(size);
}

bool Font::HasGlyph(uint32_t codepoint) { return Info(codepoint).index != 0; }

void Font::ClearAtlas() {
  // White with alpha 0 everywhere, so that a glyph needs to write only its coverage into alpha.
  atlas_.pixels.assign(size_t(FontAtlas::kSize) * FontAtlas::kSize * 4, 255);
  for (size_t i = 3; i < atlas_.pixels.size(); i += 4) atlas_.pixels[i] = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) atlas_.pixels[(size_t(y) * FontAtlas::kSize + x) * 4 + 3] = 255;
  glyphs_.clear();
  // Starts right of the 4 by 4 white block with a gap of two pixels. The height of 4 makes the
  // next shelf begin below the block.
  shelfX_ = 6;
  shelfY_ = 0;
  shelfHeight_ = 4;
  ++atlas_.version;
  ++atlasGeneration_;
}

const AtlasGlyph& Font::Glyph(uint32_t codepoint, int pixelSize) {
  uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  const GlyphInfo& info = Info(codepoint);
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, info.index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  AtlasGlyph g;
  if (w <= 0 || h <= 0) return glyphs_.emplace(key, g).first->second;
  constexpr int kPad = 1;
  // A glyph larger than the atlas is cached as blank, as clearing would not make room for it.
  if (w + kPad > FontAtlas::kSize || h + kPad > FontAtlas::kSize)
    return glyphs_.emplace(key, g).first->second;
  if (shelfX_ + w + kPad > FontAtlas::kSize) {
    // The next shelf begins one pixel below the tallest glyph of this one: from y 0 with height 30
    // it moves to 31.
    shelfY_ += shelfHeight_ + kPad;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPad > FontAtlas::kSize) {
    Log::Info("glyph atlas full: cleared");
    // Ends every AtlasGlyph reference and UV handed out before; callers notice by
    // atlasGeneration(). The first new shelf starts at y 4 + 1 = 5, below the white block.
    ClearAtlas();
    shelfY_ = shelfHeight_ + kPad;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  scratch_.assign(size_t(w) * h, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, scratch_.data(), w, h, w, scale, scale, info.index);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      atlas_.pixels[(size_t(shelfY_ + y) * FontAtlas::kSize + shelfX_ + x) * 4 + 3] =
          scratch_[size_t(y) * w + x];
  float inv = 1.0f / FontAtlas::kSize;
  // The glyph box is y-down from the baseline, hence the sign change. A box from y0 = -20 to y1 =
  // 5 gives offset.y = -5 and a height of 25.
  g.offset = {float(x0), float(-y1)};
  g.size = {float(w), float(h)};
  g.uvMin = {shelfX_ * inv, shelfY_ * inv};
  g.uvMax = {(shelfX_ + w) * inv, (shelfY_ + h) * inv};
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++atlas_.version;
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace lc

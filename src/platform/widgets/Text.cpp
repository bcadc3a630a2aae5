/*
 * Turns a string into placed glyphs, and those into textured quads. LayoutText flattens the rich
 * text into one array of measured characters, cuts that into lines and places each line by the
 * alignment. Layout() keeps the result until one of its inputs changes, and under best fit repeats
 * LayoutText at smaller sizes. The Preferred measurements work in scratch_ with memos of their
 * own, so measuring does not disturb the layout that is drawn. BuildMesh is where glyph pictures
 * are asked for, at the size the text has on screen.
 */
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/WidgetMesh.h"

namespace lc {

namespace {
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Ideographs, kana, hangul and full-width forms: a line may break before or after any of them.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Closing punctuation stays on the line of the character before it.
bool NoBreakBefore(char32_t c) {
  // ASCII marks are listed beside the full-width ones because they can follow an ideograph too.
  static const std::u32string kSet = U"，。、！？；：）》」』】,.!?;:)";
  return kSet.find(c) != std::u32string::npos;
}

constexpr float kInkBelow = 0.2f, kInkAbove = 0.85f;  // of the font size
constexpr float kFitSlack = 0.5f;                     // canvas units

// One parsed character, its advance measured once at the size being laid out, so breaking and
// width sums need not ask the font again.
struct Char {
  char32_t cp;
  glm::vec4 color;
  bool spanned;
  float advance;
};
}  // namespace

void LayoutText(const std::string& text, float fontSize, glm::vec2 box, bool wrap, bool richText,
                TextAnchor alignment, float lineSpacing, TextLayout& out) {
  // `out` is reused between calls, so each field is reset before the early return: an empty text
  // leaves no glyphs and zero sizes.
  out.glyphs.clear();
  out.lineWidths.clear();
  out.width = out.height = 0;
  out.fontSize = fontSize;
  out.cutWord = false;
  out.inkMin = out.inkMax = glm::vec2(0);
  Font* font = Font::Default();
  if (!font || text.empty()) return;
  // Negative components mark text outside a span; a run that comes back with another colour counts
  // as spanned and keeps it in BuildMesh.
  const glm::vec4 kBase(-1);
  std::vector<Char> chars;
  for (const TextRun& run : ParseRichText(text, kBase, richText))
    for (char32_t c : run.text)
      chars.push_back(
          {c, run.color, run.color != kBase, c == '\n' ? 0 : font->Advance(c, fontSize)});

  // Greedy line breaking: at spaces, around CJK characters, else inside a word that is wider
  // than the line on its own.
  struct Line {
    // Half-open range into `chars`; a newline belongs to no line.
    size_t begin, end;
  };
  std::vector<Line> lines;
  // `breakAt` is the index where the next line could begin, npos while the current line offers no
  // such place.
  size_t start = 0, breakAt = std::string::npos;
  float x = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].cp;
    // A newline ends a line even when it is empty, and the remainder is pushed after the loop, so
    // "a\n" gives two lines.
    if (c == '\n') {
      lines.push_back({start, i});
      start = i + 1;
      x = 0;
      breakAt = std::string::npos;
      continue;
    }
    if (IsCjk(c) && !NoBreakBefore(c) && i > start) breakAt = i;
    // `i > start` leaves at least one character on a line, however narrow the box. Spaces may run
    // past the edge, since they are trimmed below.
    if (wrap && i > start && !IsSpace(c) && x + chars[i].advance > box.x + 1e-3f) {
      // With advances of 10 and a box of 50, "one two" overflows at 'w' (40 + 10 + 10); breakAt is
      // 4, after the space, so the lines are "one " and "two".
      size_t cut = (breakAt != std::string::npos && breakAt > start) ? breakAt : i;
      // A line that runs out on a word's first letter breaks before the word, not inside it.
      if (cut == i && !IsSpace(chars[i - 1].cp) && !IsCjk(c) && !IsCjk(chars[i - 1].cp))
        out.cutWord = true;
      lines.push_back({start, cut});
      start = cut;
      while (start < i && IsSpace(chars[start].cp)) ++start;
      x = 0;
      // Characters between the cut and `i` were counted on the old line; their advances move to
      // the new one.
      for (size_t k = start; k < i; ++k) x += chars[k].advance;
      breakAt = std::string::npos;
    }
    x += chars[i].advance;
    if (IsSpace(c) || (IsCjk(c) && i + 1 < chars.size() && !NoBreakBefore(chars[i + 1].cp)))
      breakAt = i + 1;
  }
  lines.push_back({start, chars.size()});

  float lineHeight = font->LineHeight(fontSize) * lineSpacing;
  float ascent = font->Ascent(fontSize), descent = font->Descent(fontSize);
  out.height = lineHeight * float(lines.size());
  // Relies on TextAnchor listing its values row by row: MiddleCenter is 4, so column 1 and row 1.
  int col = int(alignment) % 3, row = int(alignment) / 3;
  // y points up. For a box 100 high and a block of 40 the top is at 100, 70 or 40, the last
  // putting the block's bottom at 0.
  float blockTop = row == 0 ? box.y : row == 1 ? (box.y + out.height) * 0.5f : out.height;
  out.inkMin = glm::vec2(box.x, box.y);
  out.inkMax = glm::vec2(0, 0);
  for (size_t l = 0; l < lines.size(); ++l) {
    // Trailing spaces are left out of the width, so centred and right-aligned lines line up by
    // their visible end.
    size_t end = lines[l].end;
    while (end > lines[l].begin && IsSpace(chars[end - 1].cp)) --end;
    float width = 0;
    for (size_t k = lines[l].begin; k < end; ++k) width += chars[k].advance;
    out.lineWidths.push_back(width);
    out.width = std::max(out.width, width);
    // A line too wide for its box starts at a negative x when centred or right-aligned: width 120
    // in 100 gives -10 or -20, which FitsIn notices.
    float penX = col == 0 ? 0 : col == 1 ? (box.x - width) * 0.5f : box.x - width;
    float lineTop = blockTop - lineHeight * float(l);
    // Spare line height is shared above and below the letters: height 30, ascent 20 and descent -5
    // leave 5, so the baseline is 22.5 below the line's top.
    float baseline = lineTop - (lineHeight - (ascent - descent)) * 0.5f - ascent;
    if (width > 0) {
      out.inkMin.x = std::min(out.inkMin.x, penX);
      out.inkMax.x = std::max(out.inkMax.x, penX + width);
    }
    // The letters of this font span about an em: descenders a fifth below the baseline, caps
    // and ideographs up to 0.85 above it.
    out.inkMin.y = std::min(out.inkMin.y, baseline - kInkBelow * fontSize);
    out.inkMax.y = std::max(out.inkMax.y, baseline + kInkAbove * fontSize);
    for (size_t k = lines[l].begin; k < end; ++k) {
      if (!IsSpace(chars[k].cp))
        out.glyphs.push_back(
            {uint32_t(chars[k].cp), {penX, baseline}, chars[k].color, chars[k].spanned});
      penX += chars[k].advance;
    }
  }
}

bool TextLayout::FitsIn(glm::vec2 size) const {
  if (glyphs.empty()) return true;
  // A cut word fails the test even when all ink is inside, so best fit goes on shrinking until
  // words stay whole.
  return !cutWord && inkMin.x >= -kFitSlack && inkMin.y >= -kFitSlack &&
         inkMax.x <= size.x + kFitSlack && inkMax.y <= size.y + kFitSlack;
}

const TextLayout& Text::Layout() {
  glm::vec2 size = rectTransform().rect().size;
  // The flags take the low three bits and the alignment the rest, so no two combinations share a
  // number. Colour is not part of the key because BuildMesh applies it.
  glm::vec4 key(
      fontSize, size.x, size.y,
      float(int(alignment) * 8 + (bestFit ? 4 : 0) + (wrap ? 2 : 0) + (richText ? 1 : 0)));
  glm::vec2 fit(lineSpacing, minFontSize);
  if (key == cachedKey_ && text == cachedText_ && fit == cachedFit_) return layout_;
  cachedKey_ = key;
  cachedText_ = text;
  cachedFit_ = fit;
  LayoutText(text, fontSize, size, wrap, richText, alignment, lineSpacing, layout_);
  // A minimum above fontSize never enlarges the text.
  float smallest = std::min(minFontSize, fontSize);
  if (!bestFit || layout_.FitsIn(size) || smallest <= 0) return layout_;
  // The largest size that fits, to half a unit; where none does, the smallest one.
  float lo = smallest, hi = fontSize;
  // `hi` is a size known not to fit; `lo` fits or is the floor. From 12 to 28 the gap halves from
  // 16 to 0.5 in five passes.
  while (hi - lo > 0.5f) {
    float mid = (lo + hi) * 0.5f;
    LayoutText(text, mid, size, wrap, richText, alignment, lineSpacing, scratch_);
    (scratch_.FitsIn(size) ? lo : hi) = mid;
  }
  // scratch_ may hold a later try that did not fit, so the chosen size is laid out again.
  LayoutText(text, lo, size, wrap, richText, alignment, lineSpacing, layout_);
  return layout_;
}

float Text::PreferredWidth() {
  glm::vec4 key(fontSize, lineSpacing, richText ? 1 : 0, 0);
  if (key != width_.key || text != width_.text) {
    // Measured at the full fontSize, not at the size best fit would choose.
    LayoutText(text, fontSize, {1e9f, 1e9f}, false, richText, alignment, lineSpacing, scratch_);
    width_ = {text, key, scratch_.width};
  }
  return width_.value;
}

float Text::PreferredHeight(float width) {
  // Only the latest width is remembered; asking for another one lays the text out again.
  glm::vec4 key(fontSize, lineSpacing, float((richText ? 1 : 0) + (wrap ? 2 : 0)), width);
  if (key != height_.key || text != height_.text) {
    LayoutText(text, fontSize, {width, 1e9f}, wrap, richText, alignment, lineSpacing, scratch_);
    height_ = {text, key, scratch_.height};
  }
  return height_.value;
}

void Text::BuildMesh(WidgetMeshBuilder& out) {
  Font* font = Font::Default();
  if (!font) return;
  glm::vec4 base = DrawColor();
  if (base.a <= 0) return;
  const TextLayout& layout = Layout();
  WidgetRect r = rectTransform().rect();
  // Rasterise at the size the text has on screen, so it stays sharp under the canvas scale.
  float screenScale = std::abs(transform().lossyScale().y);
  // A size of 28 at scale 2 is rasterised at 56 pixels, each 0.5 units wide. Outside 4 to 200 the
  // picture is stretched, while the quad keeps its size.
  int pixelSize = std::clamp(int(std::lround(layout.fontSize * screenScale)), 4, 200);
  float unitsPerPixel = layout.fontSize / float(pixelSize);
  float alpha = base.a / std::max(color.a * tint.a, 1e-6f);  // canvas group opacity
  out.SetTexture(nullptr);
  for (const PlacedGlyph& g : layout.glyphs) {
    const AtlasGlyph& a = font->Glyph(g.codepoint, pixelSize);
    if (a.size.x <= 0) continue;
    glm::vec2 lo = r.min() + g.origin + a.offset * unitsPerPixel;
    glm::vec2 hi = lo + a.size * unitsPerPixel;
    glm::vec4 c = g.spanned ? glm::vec4(glm::vec3(g.color), g.color.a * color.a * alpha) : base;
    // The v coordinates are swapped because `lo` is the bottom of the quad and v = 0 is the top
    // row.
    out.Quad(lo, hi, {a.uvMin.x, a.uvMax.y}, {a.uvMax.x, a.uvMin.y}, c);
  }
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Text, "Text",
                      .Field("text", &lc::Text::text)
                          .Field("fontSize", &lc::Text::fontSize)
                          .Field("color", &lc::Text::color)
                          .Field("alignment", &lc::Text::alignment)
                          .Field("wrap", &lc::Text::wrap)
                          .Field("richText", &lc::Text::richText)
                          .Field("lineSpacing", &lc::Text::lineSpacing)
                          .Field("bestFit", &lc::Text::bestFit)
                          .Field("minFontSize", &lc::Text::minFontSize)
                          .Field("raycastTarget", &lc::Text::raycastTarget))

/*
 * Follows text from markup to triangles. The first tests cover parsing colour tags and decoding
 * UTF-8, the next ones line breaking and alignment in a given box, and the last ones whole text
 * widgets in a running engine. Expected widths are mostly measured from the font during the test,
 * so they hold without fixed glyph metrics. The layout tests need the default font and stop in
 * their setup without it.
 */
#include "platform/widgets/Font.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetFixture.h"
#include "platform/widgets/WidgetMesh.h"

namespace lc::test {
namespace {

const glm::vec4 kBase(0.1f, 0.2f, 0.3f, 1);
// The same colour as the #FFDF39 tags in the test strings, as floats.
const glm::vec4 kYellow(1, 0xDF / 255.0f, 0x39 / 255.0f, 1);

// Turns decoded text back into bytes so runs can be compared with plain literals. It writes at
// most three bytes per character, so test strings must stay at or below U+FFFF. For example U+4F60
// (你) becomes E4 BD A0.
std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(RichTextTest, ColourSpansAreParsedAndAnythingElseIsShownAsWritten) {
  struct Run {
    std::string text;
    glm::vec4 color;
  };
  struct Case {
    const char* text;
    std::vector<Run> runs;
  };
  const glm::vec4 kHalfRed(1, 0, 0, 0x80 / 255.0f);
  // Closing a nested span returns to the colour around it, and an unclosed span runs to the end. A
  // tag with five hex digits opens nothing, so its closing tag is a stray one too and the whole
  // string stays a single run. Empty text gives no runs, not one empty run.
  for (const Case& c : std::vector<Case>{
           {"plain", {{"plain", kBase}}},
           {"撞死了\n<color=#FFDF39>你前进了 12.5m</color>",
            {{"撞死了\n", kBase}, {"你前进了 12.5m", kYellow}}},
           {"a<color=#FFDF39>b<color=#FF000080>c</color>d</color>e",
            {{"a", kBase}, {"b", kYellow}, {"c", kHalfRed}, {"d", kYellow}, {"e", kBase}}},
           {"<color=#FFDF39>open", {{"open", kYellow}}},
           {"stray</color>", {{"stray</color>", kBase}}},
           {"<color=#FFDF3>x</color>", {{"<color=#FFDF3>x</color>", kBase}}},
           {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
           {"", {}},
       }) {
    SCOPED_TRACE(c.text);
    std::vector<TextRun> runs = ParseRichText(c.text, kBase);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(Utf8(runs[i].text), c.runs[i].text);
      EXPECT_NEAR(glm::distance(runs[i].color, c.runs[i].color), 0, 1e-5);
    }
  }
  // With the last argument false, even a well-formed tag is kept as text in the base colour.
  std::vector<TextRun> off = ParseRichText("<color=#FFDF39>x</color>", kBase, false);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(Utf8(off[0].text), "<color=#FFDF39>x</color>");
}

TEST(RichTextTest, BrokenUtf8BecomesReplacementCharacters) {
  // E4 announces a three-byte character but only one continuation byte follows; each of the two
  // bytes gets its own U+FFFD.
  EXPECT_EQ(DecodeUtf8("a\xE4\xBD"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("你好"), U"你好");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, and the bodies rely on this font.
  void SetUp() override { ASSERT_NE(Font::Default(), nullptr) << "the CJK font is missing"; }
  static size_t Lines(const TextLayout& l) { return l.lineWidths.size(); }
};

TEST_F(TextLayoutTest, OneFontCoversChineseAndEnglish) {
  Font& f = *Font::Default();
  for (char32_t c : std::u32string(U"你前进了新记录AaZz09m."))
    EXPECT_TRUE(f.HasGlyph(c)) << uint32_t(c);
  EXPECT_GT(f.Advance(U'你', 20), f.Advance(U'i', 20));
  EXPECT_NEAR(f.Advance(U'你', 40), 2 * f.Advance(U'你', 20), 1e-3);
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesBetweenChineseCharactersAndAtLineBreaks) {
  TextLayout l;
  LayoutText("hello wonderful world", 20, {1000, 100}, true, true, TextAnchor::UpperLeft, 1, l);
  EXPECT_EQ(Lines(l), 1u);
  // The unwrapped width is the yardstick for the narrower boxes that follow.
  float full = l.width;
  LayoutText("hello wonderful world", 20, {full * 0.8f, 100}, true, true, TextAnchor::UpperLeft, 1,
             l);
  EXPECT_EQ(Lines(l), 2u);  // "hello wonderful" / "world"
  EXPECT_LT(l.lineWidths[0], full * 0.8f);
  // Since "hello wonderful" is wider than 0.6 of the full width, the next box, exactly that wide,
  // has to put each word on its own line.
  EXPECT_GT(l.lineWidths[0], full * 0.6f);
  LayoutText("hello wonderful world", 20, {full * 0.6f, 100}, true, true, TextAnchor::UpperLeft, 1,
             l);
  EXPECT_EQ(Lines(l), 3u);  // no word is cut
  LayoutText("supercalifragilistic", 20, {full * 0.3f, 100}, true, true, TextAnchor::UpperLeft, 1,
             l);
  EXPECT_GE(Lines(l), 2u);  // a word wider than the line is cut where it must be
  for (float w : l.lineWidths) EXPECT_LE(w, full * 0.3f + 1e-3);
  EXPECT_TRUE(l.cutWord);
  // Wherever the line ends, even on a word's first letter, no word is cut while the widest fits.
  LayoutText("wonderful", 20, {1000, 100}, true, true, TextAnchor::UpperLeft, 1, l);
  const float widest = l.width;
  // Quarter-unit steps move the line's end across the letters and spaces one after another, from
  // just over the widest word up to the whole text.
  for (float box = widest + 0.25f; box < full; box += 0.25f) {
    LayoutText("hello wonderful world", 20, {box, 100}, true, true, TextAnchor::UpperLeft, 1, l);
    ASSERT_FALSE(l.cutWord) << "a word counted as cut in a box " << box << " wide";
  }

  // The box is 90 wide, so ten characters of about 20 fall into lines of 4, 4 and 2.
  LayoutText("一二三四五六七八九十", 20, {20 * 4.5f, 100}, true, true, TextAnchor::UpperLeft, 1, l);
  EXPECT_EQ(Lines(l), 3u);  // four per line, any character may start a line
  EXPECT_EQ(l.glyphs.size(), 10u);

  LayoutText("a\nb\n\nc", 20, {1000, 100}, true, true, TextAnchor::UpperLeft, 1, l);
  // The empty line between the two breaks counts as a line.
  EXPECT_EQ(Lines(l), 4u);
  // The first flag turns wrapping off: the text overruns the 30-unit box and stays on one line.
  LayoutText("no wrapping here at all", 20, {30, 100}, false, true, TextAnchor::UpperLeft, 1, l);
  EXPECT_EQ(Lines(l), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBoxAndSpansKeepTheirColour) {
  glm::vec2 box(400, 200);
  TextLayout l;
  struct Case {
    TextAnchor anchor;
    float left;  // where the line starts, given its width w
    int row;     // 0 top, 1 middle, 2 bottom
  };
  float w = 0;
  // The width has to be measured before the cases are built, because their expected left edges use
  // it. The baseline of this top-aligned layout is the reference for the drops below.
  LayoutText("Score", 30, box, true, true, TextAnchor::UpperLeft, 1, l);
  w = l.width;
  float topBaseline = l.glyphs[0].origin.y;
  for (Case c :
       {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, (400 - w) / 2, 1},
        Case{TextAnchor::LowerRight, 400 - w, 2}}) {
    LayoutText("Score", 30, box, true, true, c.anchor, 1, l);
    EXPECT_NEAR(l.glyphs[0].origin.x, c.left, 1e-3);
    float drop = topBaseline - l.glyphs[0].origin.y;
    // The free height is 200 minus the text's height: a middle row drops by half of it, a bottom
    // row by all of it. Origins have y upwards, so a lower line has a smaller y.
    EXPECT_NEAR(drop, c.row * (200 - l.height) / 2, 1e-3);
  }
  LayoutText("a<color=#FFDF39>b</color>", 30, box, true, true, TextAnchor::UpperLeft, 1, l);
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_FALSE(l.glyphs[0].spanned);
  EXPECT_TRUE(l.glyphs[1].spanned);
  EXPECT_NEAR(glm::distance(l.glyphs[1].color, kYellow), 0, 1e-5);
}

using TextWidgetTest = WidgetFixture;

TEST_F(TextWidgetTest, ATextMeasuresAndDrawsItsGlyphsFromTheAtlas) {
  GameObject& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "Label", {0, 0}, {400, 100});
  Text& text = r.gameObject().AddComponent<Text>();
  text.text = "新记录 <color=#FFDF39>best</color>";
  text.fontSize = 32;
  Frame();
  EXPECT_GT(text.PreferredWidth(), 32 * 3);
  // A width of 1000 leaves the text on one line, so the height is one line height.
  EXPECT_NEAR(text.PreferredHeight(1000), Font::Default()->LineHeight(32), 1e-3);
  WidgetMeshBuilder mesh;
  mesh.SetMatrix(text.transform().localToWorldMatrix());
  text.BuildMesh(mesh);
  // Three Chinese characters and the four letters of "best"; the space and the tags produce no
  // quads.
  ASSERT_EQ(mesh.vertices.size(), 7u * 6);  // seven visible glyphs, two triangles each
  ASSERT_EQ(mesh.batches.size(), 1u);
  EXPECT_EQ(mesh.batches[0].sprite, nullptr);  // the atlas
  EXPECT_EQ(mesh.vertices.front().color, text.color);
  EXPECT_NEAR(glm::distance(mesh.vertices.back().color, kYellow), 0, 1e-5);
  // Every glyph lies inside the text's rectangle on screen.
  WidgetRect box = r.ScreenRect();
  for (const WidgetVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, box.min().x - 1);
    EXPECT_LE(v.position.x, box.max().x + 1);
    EXPECT_GE(v.position.y, box.min().y - 1);
    EXPECT_LE(v.position.y, box.max().y + 1);
  }
}

TEST_F(TextWidgetTest, BestFitShrinksATextThatWouldRunOutOfItsBoxAndOnlyThat) {
  GameObject& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "Label", {0, 0}, {400, 36});
  Text& text = r.gameObject().AddComponent<Text>();
  text.fontSize = 26;
  struct Case {
    const char* text;
    bool bestFit;
    float minFontSize;
    bool shrinks, fits;
  };
  // At 26 the first text already fits and must keep its size. The third has best fit off, so it
  // overflows unshrunk. In the fourth the floor of 25 stops the shrinking before the text fits.
  // The last has no spaces, and must shrink to one line instead of being cut.
  for (const Case& c : std::vector<Case>{
           {"Go through 9 pipes", true, 12, false, true},
           {"Bring the chicken to a basketball 2 times", true, 12, true, true},
           {"Bring the chicken to a basketball 2 times", false, 12, false, false},
           {"Bring the chicken to a basketball 2 times", true, 25, true, false},
           {"带着叮咚鸡碰到2次篮球带着叮咚鸡碰到2次篮球", true, 12, true, true},
           {"Supercalifragilisticexpialidocious-and-then-some", true, 12, true, true},
       }) {
    SCOPED_TRACE(std::string(c.text) + (c.bestFit ? " best fit" : "") + " min " +
                 std::to_string(c.minFontSize));
    text.text = c.text;
    text.bestFit = c.bestFit;
    text.minFontSize = c.minFontSize;
    // No frame runs between the cases, so the layout has to pick up the changed text and limits
    // when it is asked for.
    const TextLayout& l = text.Layout();
    EXPECT_EQ(l.fontSize < 26, c.shrinks) << l.fontSize;
    EXPECT_GE(l.fontSize, std::min(c.minFontSize, 26.f));
    EXPECT_EQ(l.FitsIn({400, 36}), c.fits) << l.fontSize;
    if (c.shrinks && c.fits) {
      EXPECT_EQ(l.lineWidths.size(), 1u);
      // The largest size that fits, to half a unit.
      TextLayout larger;
      // Repeats the layout half a unit larger with the size given outright; if that still fitted,
      // shrinking had gone too far.
      LayoutText(c.text, l.fontSize + 0.5f, {400, 36}, true, true, text.alignment, 1, larger);
      EXPECT_FALSE(larger.FitsIn({400, 36}));
    }
  }
  // Drawn at the size it was laid out at.
  text.text = "Bring the chicken to a basketball 2 times";
  text.bestFit = true;
  text.minFontSize = 12;
  Frame();
  WidgetMeshBuilder mesh;
  mesh.SetMatrix(text.transform().localToWorldMatrix());
  text.BuildMesh(mesh);
  WidgetRect box = r.ScreenRect();
  // This text does not fit at the requested 26, as the third case shows, so these bounds check
  // that the mesh uses the shrunken layout.
  for (const WidgetVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, box.min().x - 1);
    EXPECT_LE(v.position.x, box.max().x + 1);
    EXPECT_GE(v.position.y, box.min().y - 1);
    EXPECT_LE(v.position.y, box.max().y + 1);
  }
}

}  // namespace
}  // namespace lc::test

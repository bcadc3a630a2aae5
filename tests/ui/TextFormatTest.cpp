// The interface's number formats, placeholder filling and UTF-8 stepping.
#include <gtest/gtest.h>

#include "ui/TextFormat.h"

namespace {

// Each case gives a value, the decimals wanted and the expected text. 12.25 and 2.5 are exact in
// binary, so they are true ties: rounding half to even would give 12.2 and 2, not 12.3 and 3.
// -0.04 rounds to zero and must lose its minus sign.
TEST(TextFormat, NumbersRoundHalvesAwayFromZeroToTheirDecimals) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {12.25f, 1, "12.3"}, {0.04f, 1, "0.0"}, {-0.04f, 1, "0.0"}, {57.4f, 0, "57"},
      {2.5f, 0, "3"},      {-2.5f, 0, "-3"},  {300, 1, "300.0"},  {59.96f, 1, "60.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

TEST(TextFormat, PlaceholdersAreFilledByIndexAndEverythingElseIsKept) {
  EXPECT_EQ(FormatLabel("{0}/{1}", {"3", "10"}), "3/10");
  EXPECT_EQ(FormatLabel("{1} then {0} then {1}", {"a", "b"}), "b then a then b");
  EXPECT_EQ(FormatLabel("你前进了{0}米", {"12.5"}), "你前进了12.5米");
  // Markup braces and placeholders with no argument stay as written.
  EXPECT_EQ(FormatLabel("{0}\n<color=#FFDF39>{1}</color> {2} {x}", {"T", "D"}),
            "T\n<color=#FFDF39>D</color> {2} {x}");
}

TEST(TextFormat, Utf8LeadBytesGiveTheCharacterLength) {
  std::string s = "a新é😺";
  std::vector<size_t> lengths;
  // The step comes from the lead byte alone, so one wrong length would land the next read inside a
  // character. The right steps are 1 + 3 + 2 + 4 = 10 bytes.
  for (size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i])))
    lengths.push_back(Utf8Length(static_cast<unsigned char>(s[i])));
  EXPECT_EQ(lengths, (std::vector<size_t>{1, 3, 2, 4}));
}

}  // namespace

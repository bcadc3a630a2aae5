// RichText: the markup a Text understands: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>,
// nestable. Anything else that looks like a tag is shown as written, and so is an unclosed or
// stray tag's text, the way the game's typed speech shows markup only once it is complete.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace lc {

struct TextRun {
  std::u32string text;
  glm::vec4 color{1};
};

/// Splits UTF-8 `text` into runs of one colour; `baseColor` outside any span. Without
/// `richText` the whole text is one run.
std::vector<TextRun> ParseRichText(const std::string& text, glm::vec4 baseColor,
                                   bool richText = true);
/// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace lc

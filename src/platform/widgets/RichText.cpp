/*
 * Turns marked-up UTF-8 into runs of one colour. The text is decoded first, so the parser's
 * indexes count code points, not bytes. ParseRichText then scans once, with a stack of colours
 * whose top applies to the text being gathered, and ends a run at each tag it accepts.
 */
#include "platform/widgets/RichText.h"

namespace lc {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    }
    // No extra bytes here means the byte cannot start a sequence; the length test keeps the loop
    // inside the string.
    bool ok = extra > 0 && i + size_t(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each following byte adds six bits: C3 A9 gives 3, then 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so valid text right after a broken sequence survives: E2 41
      // gives U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

namespace {
int Hex(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}

// Matches "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `i`; returns its length or 0.
size_t MatchOpen(const std::u32string& t, size_t i, glm::vec4& color) {
  static const std::u32string kPrefix = U"<color=#";
  if (t.compare(i, kPrefix.size(), kPrefix) != 0) return 0;
  size_t j = i + kPrefix.size();
  size_t digits = 0;
  while (j + digits < t.size() && Hex(t[j + digits]) >= 0) ++digits;
  // Exactly six or eight digits and a closing bracket are needed; otherwise color stays untouched.
  if ((digits != 6 && digits != 8) || j + digits >= t.size() || t[j + digits] != '>') return 0;
  float v[4] = {1, 1, 1, 1};
  // Two digits make one channel, so 80 becomes 128 / 255. With six digits alpha stays 1.
  for (size_t k = 0; k < digits / 2; ++k)
    v[k] = float(Hex(t[j + 2 * k]) * 16 + Hex(t[j + 2 * k + 1])) / 255.0f;
  color = {v[0], v[1], v[2], v[3]};
  return kPrefix.size() + digits + 1;
}
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, glm::vec4 baseColor, bool richText) {
  std::u32string t = DecodeUtf8(text);
  std::vector<TextRun> runs;
  if (!richText) {
    if (!t.empty()) runs.push_back({std::move(t), baseColor});
    return runs;
  }
  static const std::u32string kClose = U"</color>";
  std::vector<glm::vec4> stack{baseColor};
  std::u32string current;
  // Must run before the stack changes, because it colours the gathered text with the current top.
  // Empty text adds no run.
  auto flush = [&] {
    if (!current.empty()) runs.push_back({current, stack.back()});
    current.clear();
  };
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '<') {
      glm::vec4 c;
      if (size_t n = MatchOpen(t, i, c)) {
        flush();
        stack.push_back(c);
        i += n;
        continue;
      }
      // The base colour at the bottom is never popped; a closing tag without an open span is kept
      // as text.
      if (stack.size() > 1 && t.compare(i, kClose.size(), kClose) == 0) {
        flush();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    current.push_back(t[i++]);
  }
  flush();
  return runs;
}

}  // namespace lc

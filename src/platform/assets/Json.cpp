/*
 * Turns file text into JSON and JSON values into engine vectors and colours. The value readers
 * share one routine that starts from the fallback, so unusable input yields defaults silently;
 * file reading reports failure through its result and `error`.
 */
#include "platform/assets/Json.h"

#include "platform/core/Files.h"

#include <cstdlib>
#include <string>

namespace lc {
namespace {
template <int N, class V>
V ReadArray(const json& j, V v) {
  if (!j.is_array()) return v;
  // Replaces just the numeric components: [5, "x"] over fallback (1, 2, 3) gives (5, 2, 3).
  for (int i = 0; i < N && i < static_cast<int>(j.size()); ++i)
    if (j[i].is_number()) v[i] = j[i].get<float>();
  return v;
}
}  // namespace

glm::vec2 ReadVec2(const json& j, glm::vec2 fallback) { return ReadArray<2>(j, fallback); }
glm::vec3 ReadVec3(const json& j, glm::vec3 fallback) { return ReadArray<3>(j, fallback); }
glm::vec4 ReadVec4(const json& j, glm::vec4 fallback) { return ReadArray<4>(j, fallback); }

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return false;
  try {
    out = json::parse(text);
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

glm::vec4 ReadColor(const json& j, glm::vec4 fallback) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return fallback;
    unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
    // Six digits gain an opaque alpha byte, so both lengths unpack alike: FF8000 becomes
    // 0xFF8000FF.
    if (s.size() == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
  }
  return ReadArray<4>(j, fallback);
}

}  // namespace lc

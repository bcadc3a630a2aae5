/*
 * Keeps one process-wide table of layer names and collision bits, which the functions share
 * through Table(). Load replaces it as a whole from the settings file, and the lookups turn names
 * into indexes and masks. Collision is stored as one 32-bit row per layer, and SetCollide keeps
 * the rows symmetric, so Collide needs to read only one of them.
 */
#include "platform/core/Layers.h"

#include <array>

#include "platform/core/Files.h"
#include "platform/core/Json.h"

namespace lc {
namespace {
struct LayerTable {
  std::array<std::string, Layers::kCount> names{"Default"};
  std::array<uint32_t, Layers::kCount> collides;
  LayerTable() { collides.fill(0xffffffffu); }
};
LayerTable& Table() {
  static LayerTable table;
  return table;
}
}  // namespace

bool Layers::Load(const std::string& path, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return false;
  if (!j.is_object() || !j.contains("layers")) {
    error = path + ": not a layer settings file (an object with \"layers\")";
    return false;
  }
  LayerTable fresh;
  try {
    const json& names = OptArray(j, "layers");
    if (names.size() > static_cast<size_t>(kCount))
      throw DataError("layers: more than " + std::to_string(kCount) + " layers");
    for (size_t i = 0; i < names.size(); ++i)
      fresh.names[i] = As<std::string>(names[i], "layers[" + std::to_string(i) + "]");
    const json& ignore = OptArray(j, "ignore");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i < ignore.size(); ++i) {
      std::string at = "ignore[" + std::to_string(i) + "]";
      if (!ignore[i].is_array() || ignore[i].size() != 2)
        throw DataError(at + ": expected a pair of layer names");
      pairs.emplace_back(As<std::string>(ignore[i][0], at + "[0]"),
                         As<std::string>(ignore[i][1], at + "[1]"));
    }
    // Installed only once both lists have been read, so a bad entry leaves the old table in force.
    // It must come before the loop because NameToLayer and SetCollide work on Table(). Pairs
    // naming an unknown layer are skipped.
    Table() = fresh;
    for (auto& [first, second] : pairs) {
      int a = NameToLayer(first), b = NameToLayer(second);
      if (a >= 0 && b >= 0) SetCollide(a, b, false);
    }
  } catch (const std::exception& e) {
    error = path + ": " + DescribeLoadError(e);
    return false;
  }
  return true;
}

// Unnamed slots hold an empty string, so an empty name finds nothing; of two equal names the lower
// index wins.
int Layers::NameToLayer(const std::string& name) {
  const LayerTable& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (!t.names[i].empty() && t.names[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Table().names[layer] : none;
}

uint32_t Layers::GetMask(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (auto& n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

bool Layers::Collide(int a, int b) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
  return (Table().collides[a] >> b) & 1u;
}

// Both indexes must already be in 0 to 31; Load passes only ones that NameToLayer found.
void Layers::SetCollide(int a, int b, bool collide) {
  auto& c = Table().collides;
  if (collide) {
    c[a] |= 1u << b;
    c[b] |= 1u << a;
  } else {
    c[a] &= ~(1u << b);
    c[b] &= ~(1u << a);
  }
}

}  // namespace lc

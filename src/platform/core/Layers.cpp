#include "platform/core/Layers.h"

#include <array>

#include "platform/assets/Json.h"
#include "platform/core/Files.h"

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
    error = path + ": not a layer settings file";
    return false;
  }
  LayerTable fresh;
  for (size_t i = 0; i < j["layers"].size() && i < kCount; ++i)
    fresh.names[i] = j["layers"][i].get<std::string>();
  Table() = fresh;
  if (j.contains("ignore"))
    for (auto& pair : j["ignore"]) {
      int a = NameToLayer(pair[0].get<std::string>());
      int b = NameToLayer(pair[1].get<std::string>());
      if (a >= 0 && b >= 0) SetCollide(a, b, false);
    }
  return true;
}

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

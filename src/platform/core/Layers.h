// Layers: the named layers objects sit on (0..31) and which pairs of layers collide, read from
// assets/Settings/Layers.json: { "layers": ["Default", ...], "ignore": [["Cat", "Cat"], ...] }.
// Physics queries take a mask of layers; tags are free strings and need no table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lc {

class Layers {
 public:
  static constexpr int kCount = 32;
  /// Loads the settings file; false with a reason when it cannot be read. Before any load the
  /// only layer is "Default" (0) and every pair collides.
  static bool Load(const std::string& path, std::string& error);
  /// The layer's index, or -1 if no layer has that name.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  /// A mask with the bits of the named layers; unknown names are ignored.
  static uint32_t GetMask(const std::vector<std::string>& names);
  static bool Collide(int a, int b);
  static void SetCollide(int a, int b, bool collide);
};

}  // namespace lc

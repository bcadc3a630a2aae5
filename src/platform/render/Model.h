// Model: the shape a MeshRenderer draws, read from assets/Models/<name>.json. The game's look is
// low-poly: a model is a short list of coloured primitive parts placed in the object's space,
// baked at load into one flat-shaded mesh so that every object of a model is one instance of
// one draw call. The file format:
//
//   { "parts": [
//       { "shape": "box",      "position": [0, 0.5, 0], "rotation": [0, 45, 0],
//         "size": [1, 1, 1], "color": "#7BC86C" },
//       { "shape": "cylinder", "position": [0, 1, 0], "size": [0.3, 2, 0.3], "color": [0.5, 0.3,
//       0.2] }, { "shape": "sphere",   "size": [1, 1, 1], "segments": 10 }, { "shape": "cone",
//       "size": [1.4, 2, 1.4] } ] }
//
// `shape`: box, cylinder, cone (tip up) or sphere. `position`: the part's centre, metres, in the
// object's space (+X right, +Y up, +Z forward). `rotation`: Euler degrees as Transform uses.
// `size`: full extents along the part's axes (diameters for round shapes; cylinders and cones
// stand along +Y). `color`: "#RRGGBB" or [r, g, b] in 0..1. `segments`: facets around round
// shapes (default 12, 3..48). Defaults: position 0, rotation 0, size 1, colour white.
// An optional top-level "shadowRadius" (metres) sizes the blob shadow; otherwise the footprint
// of the parts does.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

enum class ModelShape { Box, Cylinder, Cone, Sphere };

struct ModelPart {
  ModelShape shape = ModelShape::Box;
  glm::vec3 position{0};
  glm::vec3 rotation{0};  ///< Euler degrees
  glm::vec3 size{1};
  glm::vec4 color{1};
  int segments = 12;
};

/// One vertex of a baked model: flat-shaded, so each triangle carries its face normal.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec3 color;
};

class Model : public Asset {
 public:
  std::vector<ModelPart> parts;
  /// Baked triangles, three vertices each, counter-clockwise seen from outside in a
  /// right-handed reading: cross(b - a, c - a) points out of the surface.
  std::vector<MeshVertex> vertices;
  glm::vec3 boundsMin{0}, boundsMax{0};
  float shadowRadius = 0;  ///< metres; 0: no blob shadow

  /// Most parts one model may have: each bakes up to a few thousand vertices.
  static constexpr size_t kMaxParts = 4096;

  /// Reads the format above and bakes the mesh. False with "field: reason" on a malformed file.
  bool Parse(const json& document, std::string& error);
  /// Bakes `parts` into `vertices` and the bounds (Parse calls it; code-built models too).
  void Bake();

  /// The centre and radius of a sphere around every vertex, object space.
  glm::vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  float boundsRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }

  /// A model of assets/Models by name; nullptr (logged once by the store) when missing.
  static Model* Find(const std::string& name);
};

}  // namespace lc

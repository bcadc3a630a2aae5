/*
 * Turns a JSON list of primitive parts into one triangle mesh in object space. The loader
 * registered for "Models" reads the file and hands it to Parse, which checks and fills `parts` and
 * then calls Bake. Bake gives each part a matrix, lets PartBuilder append its triangles to
 * `vertices`, and derives the bounds and shadow radius from the result. Code that fills `parts`
 * itself must call Bake afterwards, since editing `parts` alone leaves the mesh as it was.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/assets/AssetStore.h"
#include "platform/core/Files.h"
#include "platform/core/Transform.h"

namespace lc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends one part's triangles to `out`. Shapes are described in a unit cube centred on the
// origin, and `matrix` carries them to object space.
struct PartBuilder {
  std::vector<MeshVertex>& out;
  glm::mat4 matrix;
  glm::vec3 color;

  // Adds one triangle given in the part's unit space, wound so cross(b-a, c-a) is outward.
  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The normal is taken from the transformed corners, so it stays right under uneven sizes such
    // as 0.3, 2, 0.3 with no separate normal matrix.
    glm::vec3 wa = glm::vec3(matrix * glm::vec4(a, 1)), wb = glm::vec3(matrix * glm::vec4(b, 1)),
              wc = glm::vec3(matrix * glm::vec4(c, 1));
    glm::vec3 n = glm::cross(wb - wa, wc - wa);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate (a cone's tip, a flattened part)
    n /= len;
    out.push_back({wa, n, color});
    out.push_back({wb, n, color});
    out.push_back({wc, n, color});
  }
  // The corners must run round the edge in order, as the split is along a to c; both halves then
  // share the winding.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }

  void Box() {
    const float h = 0.5f;
    glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                      {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    Quad(p[0], p[3], p[2], p[1]);  // -Z
    Quad(p[4], p[5], p[6], p[7]);  // +Z
    Quad(p[0], p[4], p[7], p[3]);  // -X
    Quad(p[1], p[2], p[6], p[5]);  // +X
    Quad(p[3], p[7], p[6], p[2]);  // +Y
    Quad(p[0], p[1], p[5], p[4]);  // -Y
  }

  // A prism or cone of unit height and diameter standing on y = -0.5.
  void Round(int segments, float topRadius) {
    // Each segment adds two side triangles and one in each cap to a cylinder, or one side and one
    // base triangle to a cone: 12 segments give 48 or 24 triangles.
    const float r = 0.5f, y0 = -0.5f, y1 = 0.5f;
    auto ring = [&](int i, float radius, float y) {
      float a = 2.0f * kPi * float(i) / float(segments);
      return glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
      glm::vec3 b0 = ring(i, r, y0), b1 = ring(i + 1, r, y0);
      glm::vec3 t0 = ring(i, topRadius, y1), t1 = ring(i + 1, topRadius, y1);
      // Angles grow from +X toward +Z, so outward quads go b1, b0, t0, t1.
      if (topRadius > 0) {
        Quad(b1, b0, t0, t1);
        Tri({0, y1, 0}, t1, t0);
      } else {
        Tri(b1, b0, t0);
      }
      Tri({0, y0, 0}, b0, b1);
    }
  }

  void Sphere(int segments) {
    // Half as many rings as segments, but at least 3: 12 segments give 6 rings, 3 segments give 3.
    int rings = std::max(3, segments / 2);
    auto at = [&](int ring, int seg) {
      if (ring == 0) return glm::vec3(0, 0.5f, 0);  // exact poles, so the caps' slivers drop
      if (ring == rings) return glm::vec3(0, -0.5f, 0);
      float phi = kPi * float(ring) / float(rings);  // 0 at the top
      float theta = 2.0f * kPi * float(seg) / float(segments);
      return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi),
                       std::sin(phi) * std::sin(theta)) *
             0.5f;
    };
    for (int ring = 0; ring < rings; ++ring)
      for (int seg = 0; seg < segments; ++seg)
        Quad(at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1), at(ring + 1, seg));
  }
};

bool ReadShape(const std::string& s, ModelShape& shape) {
  if (s == "box")
    shape = ModelShape::Box;
  else if (s == "cylinder")
    shape = ModelShape::Cylinder;
  else if (s == "cone")
    shape = ModelShape::Cone;
  else if (s == "sphere")
    shape = ModelShape::Sphere;
  else
    return false;
  return true;
}

std::unique_ptr<Asset> LoadModel(const std::string& path, std::string& error) {
  json doc;
  if (!ReadJsonFile(path, doc, error)) return nullptr;
  auto model = std::make_unique<Model>();
  if (!model->Parse(doc, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return model;
}

// Initialising this constant registers the loader, so it happens along with the static
// initialisers.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Models", ".json", LoadModel);
  return true;
}();

}  // namespace

bool Model::Parse(const json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) {
    error = "a model needs a \"parts\" array";
    return false;
  }
  const json& list = doc["parts"];
  if (list.size() > kMaxParts) {
    error = "parts: more than " + std::to_string(kMaxParts) + " parts";
    return false;
  }
  // Documents refused above leave the current parts alone; from here on a failure empties both
  // parts and mesh.
  parts.clear();
  try {
    for (size_t i = 0; i < list.size(); ++i) {
      const json& j = list[i];
      std::string at = "parts[" + std::to_string(i) + "]";
      if (!j.is_object()) throw DataError(at + ": expected an object");
      ModelPart part;
      std::string shape = Opt<std::string>(j, "shape", "box", at);
      if (!ReadShape(shape, part.shape))
        throw DataError(at + ".shape: unknown shape \"" + shape + "\"");
      if (j.contains("position"))
        part.position = ReadVec3(j["position"], {0, 0, 0}, at + ".position");
      if (j.contains("rotation"))
        part.rotation = ReadVec3(j["rotation"], {0, 0, 0}, at + ".rotation");
      if (j.contains("size")) part.size = ReadVec3(j["size"], glm::vec3(1), at + ".size");
      if (j.contains("color")) part.color = ReadColor(j["color"], glm::vec4(1), at + ".color");
      // Out-of-range counts are pulled in rather than refused: 2 becomes 3 and 100 becomes 48.
      part.segments = std::clamp(Opt<int>(j, "segments", 12, at), 3, 48);
      parts.push_back(part);
    }
    // Bake computes a shadowRadius of its own, so the file's value has to be applied after it.
    Bake();
    if (doc.contains("shadowRadius"))
      shadowRadius = std::max(0.0f, As<float>(doc["shadowRadius"], "shadowRadius"));
  } catch (const std::exception& e) {
    parts.clear();
    vertices.clear();
    error = DescribeLoadError(e);
    return false;
  }
  return true;
}

void Model::Bake() {
  vertices.clear();
  for (const ModelPart& part : parts) {
    glm::mat4 m(1.0f);
    // Size is applied first, along the part's own axes, then the rotation, then the position.
    // Scaling after the rotation would skew a turned part.
    m = glm::translate(m, part.position) * glm::mat4_cast(Transform::EulerToQuat(part.rotation));
    m = glm::scale(m, part.size);
    PartBuilder b{vertices, m, glm::vec3(part.color)};
    switch (part.shape) {
      case ModelShape::Box:
        b.Box();
        break;
      case ModelShape::Cylinder:
        b.Round(part.segments, 0.5f);
        break;
      case ModelShape::Cone:
        b.Round(part.segments, 0.0f);
        break;
      case ModelShape::Sphere:
        b.Sphere(part.segments);
        break;
    }
  }
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
  } else {
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a model
    // that lies away from it. A footprint 3 wide and 1 deep gives a shadowRadius of 1.5.
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
      boundsMin = glm::min(boundsMin, v.position);
      boundsMax = glm::max(boundsMax, v.position);
    }
  }
  // The blob covers the footprint: half the wider horizontal extent.
  shadowRadius = 0.5f * std::max(boundsMax.x - boundsMin.x, boundsMax.z - boundsMin.z);
}

Model* Model::Find(const std::string& name) {
  return AssetStore::Get().Find<Model>("Models", name);
}

}  // namespace lc

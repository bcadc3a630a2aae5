/*
 * Turns local triangles into screen-space vertices and groups them into batches by texture. Quad
 * goes through Triangle, which applies the matrix and texture set last, so both must be set before
 * the geometry they are meant for.
 */
#include "platform/widgets/WidgetMesh.h"

#include <cmath>

namespace lc {

void WidgetMeshBuilder::SetTexture(const Sprite* sprite) { texture_ = sprite; }

void WidgetMeshBuilder::Triangle(glm::vec2 p0, glm::vec2 uv0, glm::vec2 p1, glm::vec2 uv1,
                                 glm::vec2 p2, glm::vec2 uv2, glm::vec4 color) {
  // Coming back to an earlier texture opens another batch instead of extending the old one, which
  // keeps the drawing order.
  if (batches.empty() || batches.back().sprite != texture_) {
    batches.push_back({texture_, static_cast<uint32_t>(vertices.size()), 0});
  }
  auto put = [&](glm::vec2 p, glm::vec2 uv) {
    glm::vec4 w = matrix_ * glm::vec4(p, 0, 1);
    vertices.push_back({glm::vec2(w), uv, color});
  };
  put(p0, uv0);
  put(p1, uv1);
  put(p2, uv2);
  batches.back().count += 3;
}

void WidgetMeshBuilder::Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                             glm::vec4 color) {
  glm::vec2 p01(lo.x, hi.y), p10(hi.x, lo.y);
  glm::vec2 uv01(uvLo.x, uvHi.y), uv10(uvHi.x, uvLo.y);
  Triangle(lo, uvLo, p10, uv10, hi, uvHi, color);
  Triangle(lo, uvLo, hi, uvHi, p01, uv01, color);
}

float WidgetMeshBuilder::Area(size_t firstVertex) const {
  float area = 0;
  // The absolute value lets mirrored triangles count as positive; overlaps count twice. A quad
  // from (0,0) to (4,2) under the identity matrix gives 4 + 4 = 8.
  for (size_t i = firstVertex; i + 2 < vertices.size(); i += 3) {
    glm::vec2 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace lc

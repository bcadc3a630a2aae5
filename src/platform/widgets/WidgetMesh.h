// WidgetMesh: the triangles a canvas draws, built on the CPU in screen pixels (y-up) so that
// the geometry of fills, slicing and text is testable headless; the render system only uploads
// it. Consecutive triangles with the same texture form one batch (one draw call). Plain
// rectangles and text share the font atlas texture, so most of an interface is a few batches.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace lc {

class Sprite;

struct WidgetVertex {
  glm::vec2 position{0};  ///< screen pixels, y-up
  glm::vec2 uv{0};        ///< v = 0 at the top row of the texture
  glm::vec4 color{1};     ///< straight alpha
};

struct WidgetBatch {
  const Sprite* sprite = nullptr;  ///< null: the font atlas (text and plain rectangles)
  uint32_t first = 0;              ///< first vertex
  uint32_t count = 0;              ///< vertices, a multiple of 3
};

class WidgetMeshBuilder {
 public:
  std::vector<WidgetVertex> vertices;
  std::vector<WidgetBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  /// The graphic's local-to-screen matrix; local points are transformed by it.
  void SetMatrix(const glm::mat4& m) { matrix_ = m; }
  /// Texture of the triangles that follow; null for the font atlas.
  void SetTexture(const Sprite* sprite);
  /// A triangle of local points.
  void Triangle(glm::vec2 p0, glm::vec2 uv0, glm::vec2 p1, glm::vec2 uv1, glm::vec2 p2,
                glm::vec2 uv2, glm::vec4 color);
  /// A rectangle from `lo` to `hi` (local) with uvs from `uvLo` (at lo) to `uvHi` (at hi).
  void Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color);
  /// Area covered by the triangles of the last `vertexCount` vertices, in square pixels.
  float Area(size_t firstVertex) const;

 private:
  glm::mat4 matrix_{1};
  const Sprite* texture_ = nullptr;
};

}  // namespace lc

// VolumeGeometry: exact tests on the three volume shapes in world space (boxes, spheres,
// capsules): overlap, ray and swept-shape casts. The physics world uses them for true trigger
// contact and for queries, where Bullet's margins and bounding-box overlaps are too coarse.
// Plain math on glm; no allocation.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace lc::geom {

struct Leaf {
  enum Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Box;
  glm::vec3 c{0.0f};          ///< centre
  glm::mat3 R{1.0f};          ///< box axes (columns)
  glm::vec3 h{0.5f};          ///< box half extents
  glm::vec3 a{0.0f, 1, 0};    ///< capsule axis, unit
  float hh = 0;               ///< capsule half segment length (caps excluded)
  float r = 0.5f;             ///< sphere and capsule radius
};

/// World axis-aligned bounds.
void Bounds(const Leaf& l, glm::vec3& mn, glm::vec3& mx);

/// True when the volumes penetrate deeper than `slop` metres (0: any overlap, touching excluded).
bool Overlap(const Leaf& a, const Leaf& b, float slop);

/// Ray from `o` along unit `d` up to `maxT`. A ray starting inside the volume misses it.
/// On a hit: distance `t`, outward surface normal `n`.
bool Raycast(const Leaf& l, const glm::vec3& o, const glm::vec3& d, float maxT, float& t,
             glm::vec3& n);

/// `moving` (a sphere or a box) translated along unit `d` up to `maxT` against `target`, which
/// it must not overlap at the start. On a hit: distance `t`, the target's outward normal `n`
/// at the contact and the contact point `p`.
bool Sweep(const Leaf& moving, const glm::vec3& d, float maxT, const Leaf& target, float& t,
           glm::vec3& n, glm::vec3& p);

}  // namespace lc::geom

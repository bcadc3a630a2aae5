// WorldBox: where a volume is in the world, as an axis-aligned box. The autopilot and the
// fairness checker reason about lanes in X and Z ranges; this turns a collider (a box or a
// sphere, with its object's rotation and scale) into those ranges.
#pragma once

#include <glm/glm.hpp>

namespace lc {
class Collider;
}

struct WorldBox {
  glm::vec3 min{0}, max{0};
};

/// The world bounds of `collider`; false (and `out` untouched) for none or a capsule.
bool BoxBounds(const lc::Collider* collider, WorldBox& out);

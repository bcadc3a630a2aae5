/*
 * Resets a lane description for refilling and measures box and sphere colliders as axis-aligned
 * world boxes, the form in which lanes list volumes.
 */
#include "lanes/LaneDescription.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

void LaneDescription::Clear() {
  kind = "";
  judge = nullptr;
  z0 = z1 = width = x = 0;
  map = false;
  road = {};
  cars.clear();
  rail = {};
  train.clear();
  solids.clear();
  water = {};
  footholds.clear();
  biters.clear();
  deadly.clear();
  pickups.clear();
  pipes.clear();
}

bool BoxBounds(const lc::Collider* collider, LaneBox& out) {
  if (!collider) return false;
  const lc::Transform& t = collider->transform();
  glm::vec3 half;
  if (collider->shape() == lc::ColliderShape::Box)
    half = glm::abs(static_cast<const lc::BoxCollider*>(collider)->size * t.lossyScale()) * 0.5f;
  else if (collider->shape() == lc::ColliderShape::Sphere)
    half = glm::vec3(static_cast<const lc::SphereCollider*>(collider)->radius *
                     glm::abs(t.lossyScale().x));
  else
    return false;
  const glm::vec3 c = t.TransformPoint(collider->center);
  const glm::mat3 r = glm::mat3_cast(t.rotation());
  // Each world axis gathers the rotated half extents' absolute parts.
  glm::vec3 reach{0};
  // Half extents (2, 0.5, 1) turned 90 degrees about Y give a reach of (1, 0.5, 2). At slanted
  // angles the box grows beyond the shape, even for a sphere, whose half extents are turned like a
  // cube's.
  for (int axis = 0; axis < 3; ++axis) reach += glm::abs(r[axis]) * half[axis];
  out.min = c - reach;
  out.max = c + reach;
  return true;
}

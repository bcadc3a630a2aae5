/*
 * Forwards the static queries and settings to the engine's one PhysicsSystem. The casts come in
 * two forms, one filling a buffer the system owns and returning a reference to it, the other
 * filling the caller's vector. Both run the same search, which clears the output, brings in
 * waiting volumes and sorts what it finds.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsSystem.h"

namespace lc {

// The direction is normalised first, so (0, 0, 2) with a maxDistance of 5 reaches 5 metres, not
// 10. A zero direction or a negative distance finds nothing.
const std::vector<RaycastHit>& Physics::RaycastAll(const glm::vec3& origin,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask, bool queryTriggers) {
  PhysicsSystem& s = PhysicsSystem::Get();
  s.Raycast(origin, direction, maxDistance, layerMask, queryTriggers, s.rayHits);
  return s.rayHits;
}

// Use this form when a loop over the hits casts further rays; `out` is cleared, not appended to.
void Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         uint32_t layerMask, bool queryTriggers, std::vector<RaycastHit>& out) {
  PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, queryTriggers, out);
}

// Sphere hits have their own buffer, so this may run inside a loop over ray hits. With a zero
// direction or distance it still reports start overlaps, unlike a ray.
const std::vector<RaycastHit>& Physics::SphereCastAll(const glm::vec3& origin, float radius,
                                                      const glm::vec3& direction,
                                                      float maxDistance, uint32_t layerMask,
                                                      bool queryTriggers) {
  PhysicsSystem& s = PhysicsSystem::Get();
  s.SphereCast(origin, radius, direction, maxDistance, layerMask, queryTriggers, s.sphereHits);
  return s.sphereHits;
}

void Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                            float maxDistance, uint32_t layerMask, bool queryTriggers,
                            std::vector<RaycastHit>& out) {
  PhysicsSystem::Get().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                  queryTriggers, out);
}

// Half extents of (1, 1, 1) make a box 2 metres wide; their signs are dropped, and the orientation
// is normalised before use.
const std::vector<RaycastHit>& Physics::BoxCastAll(const glm::vec3& center,
                                                   const glm::vec3& halfExtents,
                                                   const glm::vec3& direction,
                                                   const glm::quat& orientation,
                                                   float maxDistance, uint32_t layerMask,
                                                   bool queryTriggers) {
  PhysicsSystem& s = PhysicsSystem::Get();
  s.BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, queryTriggers,
            s.boxHits);
  return s.boxHits;
}

void Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::vec3& direction, const glm::quat& orientation,
                         float maxDistance, uint32_t layerMask, bool queryTriggers,
                         std::vector<RaycastHit>& out) {
  PhysicsSystem::Get().BoxCast(center, halfExtents, direction, orientation, maxDistance,
                               layerMask, queryTriggers, out);
}

// A negative radius counts as 0. Results carry no distance, so they are sorted by registration
// serial.
const std::vector<Collider*>& Physics::OverlapSphere(const glm::vec3& center, float radius,
                                                     uint32_t layerMask, bool queryTriggers) {
  PhysicsSystem& s = PhysicsSystem::Get();
  s.OverlapSphere(center, radius, layerMask, queryTriggers, s.overlaps);
  return s.overlaps;
}

void Physics::SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }
glm::vec3 Physics::gravity() { return PhysicsSystem::Get().gravity(); }
// Resting bodies are woken first, because Bullet does not integrate sleeping ones and they would
// ignore the new gravity.
void Physics::SetGravity(const glm::vec3& g) { PhysicsSystem::Get().SetGravity(g); }

}  // namespace lc

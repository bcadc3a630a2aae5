// Queries: rays, swept spheres and boxes, and sphere overlaps. The broadphase gives the
// candidates; the volumes' exact world geometry decides, and hits come sorted by distance,
// then by registration order.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace lc {

using namespace physics;

namespace {

// Gathers the collision object behind each proxy the tree reports. Bullet sets m_clientObject to
// the btCollisionObject that was added to the world, which is what makes the cast valid.
struct CandidateCollector : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Replaces the shared candidate list with objects whose broadphase bounds meet the box. Those
// bounds can be looser than the shapes, a moving trigger's above all, so an exact test must
// follow.
void PhysicsWorld::Candidates(const glm::vec3& mn, const glm::vec3& mx) {
  candidates.clear();
  CandidateCollector collect;
  collect.out = &candidates;
  broadphase.aabbTest(ToBt(mn), ToBt(mx), collect);
}

// Walks what the last Candidates call left, so that call must come first. The test must not start
// another query: refilling candidates or leavesA would break the loops running over them.
template <class Test>
void PhysicsWorld::ForEachLeaf(uint32_t mask, bool triggers, Test&& test) {
  for (const btCollisionObject* o : candidates) {
    Side s = SideOf(o);
    Leaves(s, leavesA);
    for (VolRec* v : leavesA) {
      // The layer is a bit position: layer 3 passes mask 8, since 8 >> 3 leaves 1. It must lie in
      // 0 to 31 for the shift to be defined.
      if (!((mask >> v->layer) & 1u)) continue;
      if (v->trigger && !triggers) continue;
      test(*v);
    }
  }
}

RaycastHit PhysicsWorld::MakeHit(VolRec& v, const glm::vec3& point, const glm::vec3& normal,
                                 float distance) {
  RaycastHit h;
  h.collider = v.collider;
  h.gameObject = &v.collider->gameObject();
  h.rigidbody = v.body ? v.body->rb : nullptr;
  // With no body, the collider's own object stands in, so bodyObject and transform are set for
  // every hit.
  h.bodyObject = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
  h.transform = &h.bodyObject->transform();
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  return h;
}

// std::sort is not stable, so equal distances need the serial to give a repeatable order. Each
// hit's collider must still have its record here.
void PhysicsWorld::SortHits(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return RecOf(*x.collider)->serial < RecOf(*y.collider)->serial;
  });
}

void PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t mask, bool triggers, std::vector<RaycastHit>& out) {
  out.clear();
  Flush();
  float len = glm::length(direction);
  // Written as a negated comparison so that a NaN distance is refused too; zero is accepted. The
  // list is already cleared, so a refused ray reports no hits.
  if (len < 1e-9f || !(maxDistance >= 0)) return;
  // Unit length makes t a world distance: direction (0,0,2) with maxDistance 10 ends 10 away, not
  // 20.
  glm::vec3 d = direction / len;
  glm::vec3 end = origin + d * maxDistance;
  Candidates(glm::min(origin, end), glm::max(origin, end));
  ForEachLeaf(mask, triggers, [&](VolRec& v) {
    float t;
    glm::vec3 n;
    if (geom::Raycast(v.leaf, origin, d, maxDistance, t, n))
      out.push_back(MakeHit(v, origin + d * t, n, t));
  });
  SortHits(out);
}

void PhysicsWorld::Cast(const geom::Leaf& shape, const glm::vec3& direction, float maxDistance,
                        uint32_t mask, bool triggers, std::vector<RaycastHit>& out) {
  out.clear();
  Flush();
  float len = glm::length(direction);
  // Unlike a ray, a cast without a direction still runs: d and reach become zero and only the
  // overlap test at the start can report.
  glm::vec3 d = len > 1e-9f ? direction / len : glm::vec3(0);
  float reach = len > 1e-9f ? std::max(maxDistance, 0.0f) : 0.0f;
  glm::vec3 mn, mx;
  geom::Bounds(shape, mn, mx);
  glm::vec3 moved = d * reach;
  // Covers the start and end bounds together: x from -1 to 1 moved by -5 gives -6 to 1.
  Candidates(glm::min(mn, mn + moved), glm::max(mx, mx + moved));
  ForEachLeaf(mask, triggers, [&](VolRec& v) {
    // A volume already touched at the start is reported at distance 0, with the shape's centre as
    // point and the reversed direction as normal. Returning here keeps it from being swept and
    // listed twice.
    if (geom::Overlap(shape, v.leaf, 0)) {
      out.push_back(MakeHit(v, shape.c, -d, 0));
      return;
    }
    float t;
    glm::vec3 n, p;
    if (reach > 0 && geom::Sweep(shape, d, reach, v.leaf, t, n, p))
      out.push_back(MakeHit(v, p, n, t));
  });
  SortHits(out);
}

// PhysicsSystem's queries -----------------------------------------------------------------------

void PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            uint32_t mask, bool triggers, std::vector<RaycastHit>& out) {
  world_->Raycast(origin, direction, maxDistance, mask, triggers, out);
}

void PhysicsSystem::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               float maxDistance, uint32_t mask, bool triggers,
                               std::vector<RaycastHit>& out) {
  geom::Leaf s;
  s.kind = geom::Leaf::Sphere;
  s.c = origin;
  // A negative radius becomes zero, which casts a point.
  s.r = std::max(radius, 0.0f);
  world_->Cast(s, direction, maxDistance, mask, triggers, out);
}

void PhysicsSystem::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                            const glm::vec3& direction, const glm::quat& orientation,
                            float maxDistance, uint32_t mask, bool triggers,
                            std::vector<RaycastHit>& out) {
  geom::Leaf b;
  b.kind = geom::Leaf::Box;
  b.c = center;
  // mat3_cast yields a pure rotation only from a unit quaternion, hence the normalize.
  b.R = glm::mat3_cast(glm::normalize(orientation));
  b.h = glm::abs(halfExtents);
  world_->Cast(b, direction, maxDistance, mask, triggers, out);
}

void PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                  bool triggers, std::vector<Collider*>& out) {
  out.clear();
  PhysicsWorld& w = *world_;
  w.Flush();
  geom::Leaf s;
  s.kind = geom::Leaf::Sphere;
  s.c = center;
  s.r = std::max(radius, 0.0f);
  w.Candidates(center - glm::vec3(s.r), center + glm::vec3(s.r));
  w.ForEachLeaf(mask, triggers, [&](VolRec& v) {
    if (geom::Overlap(s, v.leaf, 0)) out.push_back(v.collider);
  });
  // Overlaps carry no distance, so registration order alone replaces the broadphase's arbitrary
  // order.
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
    return PhysicsWorld::RecOf(*x)->serial < PhysicsWorld::RecOf(*y)->serial;
  });
}

}  // namespace lc

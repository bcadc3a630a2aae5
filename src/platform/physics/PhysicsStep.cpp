// The fixed step: bringing moved volumes and bodies to their transforms (SyncAll), stepping
// Bullet, writing dynamic bodies back with their riding triggers, then finding the step's
// pairs. A dynamic body whose pose a run of steps left exactly as it was (an item lying on the
// ground) is put to sleep in Bullet, which then neither collides nor solves it. It wakes when
// game code moves it or sets its speed, when something awake touches it, and when a solid next
// to it moves or goes; a solid that moved wakes it after that step.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace lc {

using namespace physics;

namespace {

// A moving trigger's broadphase bounds: this many steps of its motion ahead (a second: a car
// leaves its bounds about once a second), at most this many metres, and a little all round.
constexpr float kTriggerLead = 50, kTriggerMaxLead = 16, kTriggerPad = 0.02f;
constexpr int kRestSteps = 10;  // steps without any motion before a body sleeps
// Motion per step below which a body counts as still: settling bodies creep by a few
// millionths of a metre for a long while.
constexpr float kStillPerStep = 1e-4f;
template <class V>
bool Still(const V& delta) {
  for (int i = 0; i < V::length(); ++i)
    if (std::abs(delta[i]) >= kStillPerStep) return false;
  return true;
}

}  // namespace

// Whether a collider's settings differ from what its volume was built from (the transform's
// scale is checked only when the transform moved).
inline bool PhysicsWorld::SettingsChanged(const VolRec& v) {
  const Collider& c = *v.collider;
  if (c.isTrigger != v.trigger || c.gameObject().layer() != v.layer || c.center != v.center)
    return true;
  switch (c.shape()) {
    case ColliderShape::Box:
      return static_cast<const BoxCollider&>(c).size != v.dims;
    case ColliderShape::Sphere:
      return static_cast<const SphereCollider&>(c).radius != v.dims.x;
    case ColliderShape::Capsule: {
      auto& cp = static_cast<const CapsuleCollider&>(c);
      return glm::vec3(cp.radius, cp.height, static_cast<float>(cp.direction)) != v.dims;
    }
  }
  return false;
}

inline bool PhysicsWorld::BodySettingsChanged(const BodyRec& b) {
  const Rigidbody& rb = *b.rb;
  return rb.isKinematic != b.kinematic || rb.useGravity != b.gravity ||
         rb.freezeRotation != b.freeze || (rb.mass > 0 ? rb.mass : 1e-3f) != b.mass ||
         rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
         rb.gravityScale != b.gravityScale || rb.friction != b.friction;
}

inline void PhysicsWorld::PoseStandalone(VolRec& v) {
  PoseStandalone(v, v.collider->transform().worldPose());
}

inline void PhysicsWorld::PoseStandalone(VolRec& v, const Transform::WorldPose& w) {
  v.movedStep = stepCount;
  const glm::vec3 c = w.position + w.rotation * (w.scale * v.center);  // as TransformPoint
  const glm::quat& q = w.rotation;
  v.object->setWorldTransform(btTransform(ToBt(q), ToBt(c)));
  MakeLeaf(v, c, q);
  if (v.trigger)
    MoveTriggerBounds(v, c);
  else
    world.updateSingleAabb(v.object.get());
}

// A moving trigger's broadphase bounds reach ahead along its last motion and are only moved
// once it leaves them. The exact test decides every trigger contact, so looser bounds cost
// a few more candidate pairs and change no result, while a car's volumes then stay out of
// the broadphase's tree updates for about a second at a time.
inline void PhysicsWorld::MoveTriggerBounds(VolRec& v, const glm::vec3& center) {
  btVector3 mn, mx;
  v.object->getCollisionShape()->getAabb(v.object->getWorldTransform(), mn, mx);
  const glm::vec3 lo = ToGlm(mn), hi = ToGlm(mx);
  const glm::vec3 motion = v.padded ? center - v.lastCenter : glm::vec3(0);
  v.lastCenter = center;
  if (v.padded && glm::all(glm::greaterThanEqual(lo, v.padMin)) &&
      glm::all(glm::lessThanEqual(hi, v.padMax)))
    return;
  const glm::vec3 ahead = glm::min(glm::abs(motion) * kTriggerLead, glm::vec3(kTriggerMaxLead));
  v.padMin = lo - kTriggerPad - glm::vec3(motion.x < 0, motion.y < 0, motion.z < 0) * ahead;
  v.padMax = hi + kTriggerPad + glm::vec3(motion.x > 0, motion.y > 0, motion.z > 0) * ahead;
  v.padded = true;
  // Moved after the step's pair search (riding a body): its pairs are found at once, or a
  // contact begun in this step would only show in the next.
  broadphase.m_deferedcollide = !pairsSearched;
  broadphase.setAabb(v.object->getBroadphaseHandle(), ToBt(v.padMin), ToBt(v.padMax), &dispatcher);
  broadphase.m_deferedcollide = true;
}

inline void PhysicsWorld::PoseParts(BodyRec& b) {
  const btTransform& bt = b.body->getWorldTransform();
  glm::vec3 bp = ToGlm(bt.getOrigin());
  glm::quat bq = ToGlm(bt.getRotation());
  for (VolRec* v : b.parts) MakeLeaf(*v, bp + bq * v->relPos, bq * v->relRot);
  b.posed = false;
}

void PhysicsWorld::SyncAll() {
  Flush();
  for (auto& owned : bodies) {
    BodyRec& b = *owned;
    if (BodySettingsChanged(b)) {
      world.removeRigidBody(b.body.get());
      ReadBodySettings(b);
      ConfigureBody(b);
      world.addRigidBody(b.body.get());
    }
    Transform& t = b.rb->transform();
    uint64_t version = t.version();
    if (version == b.version) continue;
    b.version = version;
    btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    Wake(b);
    b.movedStep = stepCount;
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose there, so Bullet derives its velocity.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(b.body.get());
    b.posed = true;
  }
  readd.clear();
  for (auto& owned : vols) {
    VolRec& v = *owned;
    if (SettingsChanged(v)) {
      readd.push_back(v.collider);
      continue;
    }
    Transform& t = v.collider->transform();
    uint64_t version = t.version();
    if (version == v.version) continue;
    v.version = version;
    const Transform::WorldPose& w = t.worldPose();
    uintptr_t chain = ChainSignature(v.collider->gameObject());
    if (chain != v.chain || w.scale != v.scale) {
      v.chain = chain;
      if (NearestBody(*v.collider) != v.body || w.scale != v.scale) {
        readd.push_back(v.collider);
        continue;
      }
    }
    if (v.object) {
      PoseStandalone(v, w);
    } else {
      glm::vec3 pos;
      glm::quat rot;
      ComputeRel(v, pos, rot);
      if (pos != v.relPos || rot != v.relRot) {
        v.relPos = pos;
        v.relRot = rot;
        v.body->compound->updateChildTransform(v.child, btTransform(ToBt(rot), ToBt(pos)));
        world.updateSingleAabb(v.body->body.get());
        v.body->posed = true;
        Wake(*v.body);
        v.body->movedStep = stepCount;
      }
    }
  }
  for (auto& b : bodies)
    if (b->posed) PoseParts(*b);
  if (!readd.empty()) {
    for (Collider* c : readd) {
      if (VolRec* v = RecOf(*c)) RemoveVolume(*v);
      pendingVols.push_back(Ref<Collider>(c));
    }
    Flush();
    for (auto& b : bodies)
      if (b->posed) PoseParts(*b);
  }
}

inline void PhysicsWorld::Rest(BodyRec& b) {
  b.resting = true;
  ++restingBodies;
  b.body->forceActivationState(ISLAND_SLEEPING);
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
}

// Wakes the resting bodies whose bounds meet those of `o` (a solid about to leave).
void PhysicsWorld::WakeAround(const btCollisionObject& o) {
  const btBroadphaseProxy* gone = o.getBroadphaseHandle();
  if (restingBodies == 0 || !gone) return;
  for (auto& owned : bodies) {
    BodyRec& b = *owned;
    const btBroadphaseProxy* p = b.body->getBroadphaseHandle();
    if (b.resting && p && &o != b.body.get() &&
        TestAabbAgainstAabb2(gone->m_aabbMin, gone->m_aabbMax, p->m_aabbMin, p->m_aabbMax))
      Wake(b);
  }
}

void PhysicsWorld::Step(float dt) {
  SyncAll();
  for (auto& owned : bodies) {
    BodyRec& b = *owned;
    b.preVelocity = ToGlm(b.body->getLinearVelocity());
    const btTransform& pose = b.body->getWorldTransform();
    b.stepFrom = ToGlm(pose.getOrigin());
    b.stepFromRot = ToGlm(pose.getRotation());
  }
  world.stepSimulation(dt, 1, dt);
  pairsSearched = true;
  // Dynamic bodies write their pose back; their triggers follow.
  for (auto& owned : bodies) {
    BodyRec& b = *owned;
    if (b.kinematic) continue;
    if (b.resting) {
      // Something awake touched it (Bullet joined it to that island).
      if (b.body->getActivationState() != ISLAND_SLEEPING) Wake(b);
      continue;
    }
    const btTransform& pose = b.body->getWorldTransform();
    glm::vec3 p = ToGlm(pose.getOrigin());
    glm::quat q = ToGlm(pose.getRotation());
    b.stepTo = p;
    b.stepToRot = q;
    if (Still(p - b.stepFrom) &&
        Still(glm::vec4(q.x, q.y, q.z, q.w) -
              glm::vec4(b.stepFromRot.x, b.stepFromRot.y, b.stepFromRot.z, b.stepFromRot.w))) {
      if (++b.stillSteps >= kRestSteps) Rest(b);
    } else {
      b.stillSteps = 0;
    }
    if (p == b.written && (b.freeze || q == b.writtenRot)) continue;  // at rest
    b.written = p;
    b.writtenRot = q;
    Transform& t = b.rb->transform();
    t.SetPosition(p);
    if (!b.freeze) t.SetRotation(q);
    b.version = t.version();
    world.updateSingleAabb(b.body.get());
    PoseParts(b);
    for (VolRec* v : b.triggers) {
      PoseStandalone(*v);
      v->version = v->collider->transform().version();
    }
  }
  FindTriggerPairs();
  FindCollisionPairs();
  pairsSearched = false;
  ++stepCount;
}

}  // namespace lc

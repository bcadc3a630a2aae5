// PhysicsRecords: what the physics world keeps per registered volume and body, per touching
// pair and per event waiting to go out, and how a Bullet collision object leads back to its
// record. Shared by the world's parts (bodies and volumes, step, pairs, queries, ordered
// solving); nothing outside this folder includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VolumeGeometry.h"

namespace lc::physics {

constexpr int kVolumeTag = 1;  // btCollisionObject user index of a standalone volume
constexpr int kBodyTag = 2;    // ... of a rigid body

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Which chain of parents an object hangs from, to notice a volume moved to another body.
inline uintptr_t ChainSignature(const GameObject& o) {
  uintptr_t sig = 0, k = 1;
  for (const GameObject* p = o.parent(); p; p = p->parent(), ++k)
    sig += reinterpret_cast<uintptr_t>(p) * k;
  return sig;
}

struct BodyRec;

// One registered collider.
struct VolRec {
  Collider* collider = nullptr;
  uint32_t serial = 0;  // registration order: the fixed order of events and ties
  size_t index = 0;     // in PhysicsWorld::vols
  BodyRec* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static solids and every trigger
  int child = -1;                             // compound child index when a solid body part
  // What the volume was built from, to notice changes.
  uint64_t version = 0;
  uint64_t movedStep = 0;  // the last step in which game code moved or placed it
  uintptr_t chain = 0;
  int layer = 0;
  bool trigger = false;
  glm::vec3 center{0}, dims{0}, scale{1};
  // Scaled shape.
  geom::Leaf::Kind kind = geom::Leaf::Box;
  glm::vec3 half{0};
  float radius = 0, halfSegment = 0;
  int axis = 1;
  // Pose relative to the body (parts) and world geometry for exact tests.
  glm::vec3 relPos{0};
  glm::quat relRot{1, 0, 0, 0};
  geom::Leaf leaf;
  // A trigger's padded broadphase bounds (see PhysicsWorld::MoveTriggerBounds).
  bool padded = false;
  glm::vec3 padMin{0}, padMax{0}, lastCenter{0};
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  uint32_t serial = 0;  // registration order among bodies
  size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<VolRec*> parts;     // compound children, in compound order
  std::vector<VolRec*> triggers;  // triggers moving with the body
  uint64_t version = 0;
  bool kinematic = false, gravity = true, freeze = false;
  float mass = 1, drag = 0, angularDrag = 0, gravityScale = 1, friction = 0.5f;
  bool posed = false;        // pose changed: refresh the parts' world geometry
  uint64_t movedStep = 0;    // the last step in which game code moved it
  int stillSteps = 0;        // steps in a row that left its pose exactly as it was
  bool resting = false;      // asleep in Bullet: not integrated, collided or solved
  glm::vec3 preVelocity{0};  // before the step: the speed at which contacts were met
  glm::vec3 written{0};      // the pose last written back to the transform
  glm::quat writtenRot{1, 0, 0, 0};
  // The simulated pose before and after the last step, for drawing in between.
  glm::vec3 stepFrom{0}, stepTo{0};
  glm::quat stepFromRot{1, 0, 0, 0}, stepToRot{1, 0, 0, 0};
};

struct PairEntry {
  uint64_t key;
  VolRec* a;  // lower serial
  VolRec* b;
  bool touching;
  glm::vec3 point, normal;  // collisions: a contact point and its normal from b toward a
};

struct PendingEvent {
  enum Type : uint8_t { Enter, Stay, Exit, Collide };
  Type type;
  Ref<Collider> a, b;
  Ref<Rigidbody> ra, rb;
  glm::vec3 point{0}, normal{0}, relVel{0};
};

// A collision object's record: a volume of its own (and the body it rides, if any) or a body.
struct Side {
  VolRec* vol = nullptr;
  BodyRec* body = nullptr;
  bool isBody = false;
};

inline Side SideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kVolumeTag) {
    s.vol = static_cast<VolRec*>(o->getUserPointer());
    s.body = s.vol->body;
  } else if (o->getUserIndex() == kBodyTag) {
    s.body = static_cast<BodyRec*>(o->getUserPointer());
    s.isBody = true;
  }
  return s;
}

// Registration order of a collision object (bodies after volumes): the order of ties.
inline uint32_t SerialOf(const btCollisionObject* o) {
  Side s = SideOf(o);
  if (s.vol) return s.vol->serial;
  if (s.isBody) return s.body->serial | 0x80000000u;
  return 0;
}

}  // namespace lc::physics

// The volumes and bodies the world holds: registering them in batches, building a volume's
// shape from its collider and a body's compound from its parts, applying a body's settings,
// and taking both out again (their records and Bullet objects kept for reuse).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace lc {

using namespace physics;

namespace {

constexpr int kVolumeBatch = 256;
// Bodies come in batches too, each with room for this many parts and riding triggers: a body
// record is reused with its lists, so only a new peak of live bodies would allocate.
constexpr int kBodyBatch = 64;
constexpr size_t kBodyParts = 8, kBodyTriggers = 4;

}  // namespace

BodyRec* PhysicsWorld::NearestBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->proxy_) return RecOf(*rb);
  return nullptr;
}

void PhysicsWorld::Flush() {
  while (!pendingBodies.empty() || !pendingVols.empty()) {
    if (!pendingBodies.empty()) {
      bodyBatch.reserve(pendingBodies.capacity());  // the two trade places: both with room
      bodyBatch.swap(pendingBodies);
      for (auto& ref : bodyBatch) {
        Rigidbody* rb = ref.Get();
        if (!rb || rb->proxy_ || !rb->isActiveAndEnabled() || rb->IsDestroying()) continue;
        AddBody(*rb);
      }
      bodyBatch.clear();
      continue;
    }
    volBatch.reserve(pendingVols.capacity());
    volBatch.swap(pendingVols);
    for (auto& ref : volBatch) {
      Collider* c = ref.Get();
      if (!c || c->proxy_ || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
      AddVolume(*c);
    }
    volBatch.clear();
  }
}

void PhysicsWorld::ReadShape(VolRec& v) {
  Collider& c = *v.collider;
  Transform& t = c.transform();
  v.center = c.center;
  v.scale = t.lossyScale();
  v.layer = c.gameObject().layer();
  v.trigger = c.isTrigger;
  glm::vec3 s = glm::abs(v.scale);
  switch (c.shape()) {
    case ColliderShape::Box: {
      auto& b = static_cast<BoxCollider&>(c);
      v.dims = b.size;
      v.kind = geom::Leaf::Box;
      v.half = glm::max(glm::abs(b.size) * s * 0.5f, glm::vec3(1e-4f));
      break;
    }
    case ColliderShape::Sphere: {
      auto& sp = static_cast<SphereCollider&>(c);
      v.dims = glm::vec3(sp.radius, 0, 0);
      v.kind = geom::Leaf::Sphere;
      v.radius = std::max(std::fabs(sp.radius) * std::max({s.x, s.y, s.z}), 1e-4f);
      break;
    }
    case ColliderShape::Capsule: {
      auto& cp = static_cast<CapsuleCollider&>(c);
      v.dims = glm::vec3(cp.radius, cp.height, static_cast<float>(cp.direction));
      v.kind = geom::Leaf::Capsule;
      v.axis = std::clamp(cp.direction, 0, 2);
      float radial = std::max(s[(v.axis + 1) % 3], s[(v.axis + 2) % 3]);
      v.radius = std::max(std::fabs(cp.radius) * radial, 1e-4f);
      v.halfSegment = std::max(0.0f, std::fabs(cp.height) * s[v.axis] * 0.5f - v.radius);
      break;
    }
  }
  switch (v.kind) {
    case geom::Leaf::Box:
      v.shape = std::make_unique<btBoxShape>(ToBt(v.half));
      break;
    case geom::Leaf::Sphere:
      v.shape = std::make_unique<btSphereShape>(v.radius);
      break;
    case geom::Leaf::Capsule:
      if (v.halfSegment <= 0)
        v.shape = std::make_unique<btSphereShape>(v.radius);
      else if (v.axis == 0)
        v.shape = std::make_unique<btCapsuleShapeX>(v.radius, 2 * v.halfSegment);
      else if (v.axis == 1)
        v.shape = std::make_unique<btCapsuleShape>(v.radius, 2 * v.halfSegment);
      else
        v.shape = std::make_unique<btCapsuleShapeZ>(v.radius, 2 * v.halfSegment);
      break;
  }
  v.shape->setUserPointer(&v);
}

// A query finds at most every volume, and a step's touching pairs and events are about as
// many: their buffers get room for all the volumes that may be registered whenever that
// number grows (a batch at a time), so steps and queries do not allocate at each new high.
void PhysicsWorld::FitToVolumes() {
  const size_t n = vols.capacity();
  for (auto* pairs : {&trigPrev, &trigCur, &colPrev, &colCur}) pairs->reserve(n);
  events.reserve(n);
  pendingVols.reserve(n);  // (the batch being added is given room in Flush, not while in use)
  candidates.reserve(n);
  fitted.rayHits->reserve(n);
  fitted.sphereHits->reserve(n);
  fitted.boxHits->reserve(n);
  fitted.overlaps->reserve(n);
}

// Makes `n` more volume records ready, with room in every list sized by the volumes.
void PhysicsWorld::GrowVolumes(size_t n) {
  const size_t total = vols.size() + spareVols.size() + n;
  vols.reserve(total);
  spareVols.reserve(total);
  spareObjects.reserve(total);
  FitToVolumes();
  for (size_t i = 0; i < n; ++i) spareVols.push_back(std::make_unique<VolRec>());
}

void PhysicsWorld::AddVolume(Collider& c) {
  // Records come in batches: a growing stream reaches new numbers of live volumes now and
  // then for a long while, and each batch covers many of those steps at once.
  if (spareVols.empty()) GrowVolumes(kVolumeBatch);
  std::unique_ptr<VolRec> owned = std::move(spareVols.back());
  spareVols.pop_back();
  *owned = VolRec{};
  VolRec& v = *owned;
  v.collider = &c;
  v.serial = nextSerial++;
  v.movedStep = stepCount;  // a new solid wakes what rests against it
  v.index = vols.size();
  vols.push_back(std::move(owned));
  c.proxy_ = &v;
  ReadShape(v);
  v.version = c.transform().version();
  v.chain = ChainSignature(c.gameObject());
  v.body = NearestBody(c);
  if (v.body && !v.trigger) {
    BodyRec& b = *v.body;
    ComputeRel(v, v.relPos, v.relRot);
    v.child = b.compound->getNumChildShapes();
    b.compound->addChildShape(btTransform(ToBt(v.relRot), ToBt(v.relPos)), v.shape.get());
    b.parts.push_back(&v);
    ShapeChanged(b);
  } else {
    if (!spareObjects.empty()) {
      v.object = std::move(spareObjects.back());
      spareObjects.pop_back();
      // A fresh object in the old storage: nothing of its last volume carries over.
      v.object->~btCollisionObject();
      new (v.object.get()) btCollisionObject();
    } else {
      v.object = std::make_unique<btCollisionObject>();
    }
    v.object->setCollisionShape(v.shape.get());
    v.object->setUserPointer(&v);
    v.object->setUserIndex(kVolumeTag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (v.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    v.object->setCollisionFlags(flags);
    Transform& t = c.transform();
    glm::vec3 center = t.TransformPoint(v.center);
    glm::quat q = t.rotation();
    v.object->setWorldTransform(btTransform(ToBt(q), ToBt(center)));
    MakeLeaf(v, center, q);
    world.addCollisionObject(v.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    // Asleep, so the world leaves its bounds alone; we update them when it moves.
    v.object->setActivationState(ISLAND_SLEEPING);
    if (v.body) v.body->triggers.push_back(&v);
  }
}

// Ends the volume's pairs (queuing exits) and takes it out of the world.
void PhysicsWorld::RemoveVolume(VolRec& v) {
  EndPairs(v);
  if (v.object && !v.trigger) WakeAround(*v.object);
  if (v.object) {
    world.removeCollisionObject(v.object.get());
    if (v.body) {
      auto& list = v.body->triggers;
      list.erase(std::find(list.begin(), list.end(), &v));
    }
  } else if (v.body) {
    BodyRec& b = *v.body;
    int i = v.child;
    b.compound->removeChildShapeByIndex(i);
    // The compound moved its last child into the hole; mirror that.
    b.parts[i] = b.parts.back();
    b.parts[i]->child = i;
    b.parts.pop_back();
    ShapeChanged(b);
  }
  v.collider->proxy_ = nullptr;
  size_t i = v.index;
  if (i + 1 != vols.size()) {
    std::swap(vols[i], vols.back());
    vols[i]->index = i;
  }
  std::unique_ptr<VolRec> freed = std::move(vols.back());
  vols.pop_back();
  if (freed->object) spareObjects.push_back(std::move(freed->object));
  freed->shape.reset();
  freed->collider = nullptr;
  freed->body = nullptr;
  spareVols.push_back(std::move(freed));
}

void PhysicsWorld::ShapeChanged(BodyRec& b) {
  Wake(b);
  b.compound->recalculateLocalAabb();
  ApplyMass(b);
  if (b.body->getBroadphaseHandle()) {
    // Its pairs were kept for the parts it had: the broadphase finds them again.
    world.getPairCache()->removeOverlappingPairsContainingProxy(b.body->getBroadphaseHandle(),
                                                                &dispatcher);
    world.updateSingleAabb(b.body.get());
  }
  b.posed = true;
}

void PhysicsWorld::ApplyMass(BodyRec& b) {
  if (b.kinematic) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
    b.body->setMassProps(b.mass, inertia);
  }
  b.body->updateInertiaTensor();
}

void PhysicsWorld::ReadBodySettings(BodyRec& b) {
  const Rigidbody& rb = *b.rb;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.freeze = rb.freezeRotation;
  b.mass = rb.mass > 0 ? rb.mass : 1e-3f;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.gravityScale = rb.gravityScale;
  b.friction = rb.friction;
}

// Applies the settings to a body out of the world; the caller adds it back.
void PhysicsWorld::ConfigureBody(BodyRec& b) {
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  ApplyMass(b);
  int bodyFlags = body.getFlags();
  if (b.gravity && !b.kinematic && b.gravityScale == 1.0f) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
  } else if (b.gravity && !b.kinematic) {
    // A scaled gravity is the body's own: the world would overwrite it when re-added.
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity() * b.gravityScale);
  } else {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setAngularFactor(b.freeze ? 0.0f : 1.0f);
  body.setDamping(b.drag, b.angularDrag);
  body.setFriction(b.friction);
  if (b.resting) --restingBodies;
  b.resting = false;
  b.stillSteps = 0;
  body.forceActivationState(DISABLE_DEACTIVATION);
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
}

// Makes `n` more body records ready.
void PhysicsWorld::GrowBodies(size_t n) {
  const size_t total = bodies.size() + spareBodies.size() + n;
  bodies.reserve(total);
  spareBodies.reserve(total);
  pendingBodies.reserve(bodies.capacity());
  for (size_t i = 0; i < n; ++i) {
    auto rec = std::make_unique<BodyRec>();
    rec->parts.reserve(kBodyParts);
    rec->triggers.reserve(kBodyTriggers);
    spareBodies.push_back(std::move(rec));
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  std::unique_ptr<BodyRec> owned;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<VolRec*> parts, triggers;
  if (spareBodies.empty()) GrowBodies(kBodyBatch);
  owned = std::move(spareBodies.back());
  spareBodies.pop_back();
  compound = std::move(owned->compound);  // emptied by the removal, so as good as new
  body = std::move(owned->body);
  parts = std::move(owned->parts);
  triggers = std::move(owned->triggers);
  *owned = BodyRec{};
  owned->parts = std::move(parts);
  owned->triggers = std::move(triggers);
  BodyRec& b = *owned;
  b.rb = &rb;
  b.serial = nextBodySerial++;
  b.index = bodies.size();
  bodies.push_back(std::move(owned));
  rb.proxy_ = &b;
  ReadBodySettings(b);
  b.compound = compound ? std::move(compound) : std::make_unique<btCompoundShape>();
  b.compound->recalculateLocalAabb();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  if (body) {
    // A fresh body in the old storage: nothing of its last life carries over.
    body->~btRigidBody();
    new (body.get()) btRigidBody(info);
    b.body = std::move(body);
  } else {
    b.body = std::make_unique<btRigidBody>(info);
  }
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  Transform& t = rb.transform();
  btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.version = t.version();
  b.stepFrom = b.stepTo = t.position();
  b.stepFromRot = b.stepToRot = t.rotation();
  ConfigureBody(b);
  world.addRigidBody(b.body.get());
  if (!b.kinematic) {
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  // Volumes already registered below it may now belong to it.
  subtree.clear();
  rb.gameObject().GetComponentsInChildren<Collider>(subtree);
  for (Collider* c : subtree) {
    VolRec* v = RecOf(*c);
    if (v && v->body != &b && NearestBody(*c) == &b) {
      RemoveVolume(*v);
      pendingVols.push_back(Ref<Collider>(c));
    }
  }
}

void PhysicsWorld::RemoveBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  if (!b.kinematic) {
    rb.velocity_ = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
  }
  // Its volumes become static, or join a body further up, if they stay active.
  while (!b.parts.empty() || !b.triggers.empty()) {
    VolRec* v = !b.parts.empty() ? b.parts.back() : b.triggers.back();
    Collider* c = v->collider;
    RemoveVolume(*v);
    if (c->isActiveAndEnabled()) pendingVols.push_back(Ref<Collider>(c));
  }
  Wake(b);
  WakeAround(*b.body);
  world.removeRigidBody(b.body.get());
  rb.proxy_ = nullptr;
  size_t i = b.index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  std::unique_ptr<BodyRec> freed = std::move(bodies.back());
  bodies.pop_back();
  freed->rb = nullptr;
  spareBodies.push_back(std::move(freed));
}

}  // namespace lc

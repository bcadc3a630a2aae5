/*
 * Puts the engine's physics calls in front of one owned PhysicsWorld and its Bullet objects.
 * Colliders and rigidbodies are first queued, gain a record when the world flushes its queues, and
 * lose the record or the queue entry when unregistered. Each fixed step simulates and finds pairs,
 * and the waiting events go out afterwards. Velocities and forces reach Bullet only for dynamic
 * bodies that have a record. For drawing, poses are blended between the last two simulated ones
 * without touching the transforms.
 */
#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace lc {

using namespace physics;

PhysicsWorld::PhysicsWorld() {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);  // moved volumes are updated one by one
  // Moved volumes are paired once per step, tree against tree, rather than each on its own
  // as it moves (cheaper with many movers; the same pairs, see OrderedDispatcher).
  broadphase.m_deferedcollide = true;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(NearCallback);
  // These two callbacks are Bullet globals, shared by every world in the process. Building a
  // second world, as StartAfresh does, sets them to the same function again.
  gCompoundChildShapePairCallback = ChildPairCallback;
  gCompoundCompoundChildShapePairCallback = ChildPairCallback;
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet keeps raw pointers, so objects leave its world before their owners free them. Solid
  // parts of a body have no object of their own and go with the body's compound.
  for (auto& v : vols)
    if (v->object) world.removeCollisionObject(v->object.get());
  for (auto& b : bodies) world.removeRigidBody(b->body.get());
  // Components may outlive the world. A cleared proxy_ leaves no pointer to a freed record and
  // lets Register queue them again.
  for (auto& v : vols) v->collider->proxy_ = nullptr;
  for (auto& b : bodies) b->rb->proxy_ = nullptr;
}

// PhysicsSystem ---------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
  // The world gets the addresses of this system's own members, so StartAfresh can hand the same
  // pointers to the next world.
  world_->fitted = {&rayHits, &sphereHits, &boxHits, &overlaps};
}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() { return Engine::Get().System<PhysicsSystem>(); }
PhysicsSystem* PhysicsSystem::Find() { return Engine::Get().FindSystem<PhysicsSystem>(); }

// Swaps in a new world only when no volume, body or event is left after dispatching. Queued
// registrations do not prevent it: they move across with the spare records, and so does gravity.
void PhysicsSystem::StartAfresh() {
  world_->Dispatch();
  if (!world_->vols.empty() || !world_->bodies.empty() || !world_->events.empty()) return;
  auto fresh = std::make_unique<PhysicsWorld>();
  fresh->world.setGravity(world_->world.getGravity());
  fresh->fitted = world_->fitted;
  // Carrying the counter on keeps serials rising across worlds, so registration order stays
  // comparable.
  fresh->nextSerial = world_->nextSerial;
  fresh->pendingVols.swap(world_->pendingVols);
  fresh->pendingBodies.swap(world_->pendingBodies);
  fresh->spareObjects.swap(world_->spareObjects);
  fresh->spareVols.swap(world_->spareVols);
  fresh->spareBodies.swap(world_->spareBodies);
  world_ = std::move(fresh);
  // Matches no frame number, so the next DrawShifts call rebuilds its list even within the current
  // frame.
  shiftsFrame_ = -1;
}

void PhysicsSystem::FixedStep(float dt) { world_->Step(dt); }
void PhysicsSystem::AfterFixedStep() { world_->Dispatch(); }

void PhysicsSystem::Reserve(size_t volumes, size_t bodies) {
  PhysicsWorld& w = *world_;
  // Spares count toward the target: asking for 100 with 30 live and 20 spare adds 50. Nothing is
  // ever shrunk.
  if (const size_t have = w.vols.size() + w.spareVols.size(); have < volumes)
    w.GrowVolumes(volumes - have);
  if (const size_t have = w.bodies.size() + w.spareBodies.size(); have < bodies)
    w.GrowBodies(bodies - have);
}

int PhysicsSystem::volumeCount() const { return static_cast<int>(world_->vols.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(world_->bodies.size()); }
int PhysicsSystem::restingBodies() const { return world_->restingBodies; }
int PhysicsSystem::touchingTriggerPairs() const {
  return static_cast<int>(world_->trigPrev.size());
}

void PhysicsSystem::Register(Collider& c) {
  if (!c.proxy_) world_->pendingVols.push_back(Ref<Collider>(c));
}

namespace {
// A volume or body switched off before it entered the world leaves the queue: a stale entry
// would let it enter ahead of its turn (and take an earlier serial) when it is switched on again
// before the next flush, as pooled copies made ahead of a run are.
template <class T>
void DropPending(std::vector<Ref<T>>& pending, const T& item) {
  // Searches from the newest entry and removes one match. Erasing in place, rather than swapping
  // with the last, keeps the queue order of the others. An empty queue ends the loop before i is
  // used.
  for (size_t i = pending.size(); i-- > 0;)
    if (pending[i].Id() == item.Id()) {
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}
}  // namespace

void PhysicsSystem::Unregister(Collider& c) {
  if (VolRec* v = PhysicsWorld::RecOf(c))
    world_->RemoveVolume(*v);
  else
    DropPending(world_->pendingVols, c);
}

// Sends the waiting events at once instead of leaving them for AfterFixedStep.
void PhysicsSystem::Destroyed(Collider& c) {
  Unregister(c);
  world_->Dispatch();
}

void PhysicsSystem::Register(Rigidbody& rb) {
  if (!rb.proxy_) world_->pendingBodies.push_back(Ref<Rigidbody>(rb));
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
  if (BodyRec* b = PhysicsWorld::RecOf(rb))
    world_->RemoveBody(*b);
  else
    DropPending(world_->pendingBodies, rb);
}

// Null means either no body or no record yet, so a collider still in the queue reports no body.
Rigidbody* PhysicsSystem::AttachedBody(const Collider& c) const {
  VolRec* v = PhysicsWorld::RecOf(c);
  if (!v) return nullptr;
  return v->body ? v->body->rb : nullptr;
}

glm::vec3 PhysicsSystem::Velocity(const Rigidbody& rb, bool angular) const {
  BodyRec* b = PhysicsWorld::RecOf(rb);
  // Without a dynamic record the component's own fields answer, which is why SetVelocity writes
  // them in every case.
  if (!b || b->kinematic) return angular ? rb.angularVelocity_ : rb.velocity_;
  return ToGlm(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsSystem::SetVelocity(Rigidbody& rb, const glm::vec3& v, bool angular) {
  (angular ? rb.angularVelocity_ : rb.velocity_) = v;
  BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b || b->kinematic) return;
  // Comes before the new speed, since Bullet does not integrate a sleeping body.
  world_->Wake(*b);
  if (angular)
    b->body->setAngularVelocity(ToBt(v));
  else
    b->body->setLinearVelocity(ToBt(v));
}

void PhysicsSystem::AddForce(Rigidbody& rb, const glm::vec3& f, ForceMode mode) {
  BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b) return;
  // Settings written since the last step count (a body just made kinematic takes no force).
  if (rb.isKinematic || b->kinematic) return;
  world_->Wake(*b);
  btRigidBody& body = *b->body;
  switch (mode) {
    case ForceMode::Force:
      // Bullet gathers forces and applies them over the next step, while the two modes further
      // down change the speed at once.
      body.applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(f * b->mass));
      break;
    case ForceMode::Impulse:
      // An impulse of 10 on mass 2 adds a speed of 5.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(f / b->mass));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(f));
      break;
  }
}

void PhysicsSystem::SyncTransforms() { world_->SyncAll(); }

// On false the outputs may already hold the transform's pose, so callers must go by the return
// value.
bool PhysicsSystem::DrawnPose(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const {
  const BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b || b->kinematic) return false;
  const Transform& t = rb.transform();
  position = t.position();
  rotation = t.rotation();
  // Game code placed it since the step: that placement is what to draw.
  if (position != b->stepTo) return false;
  const Time& time = Time::Get();
  // With 0.005 owed of a 0.02 step this gives 0.25: the body is drawn a quarter of the way from
  // stepFrom to stepTo.
  const float along = std::clamp(time.fixedTimeOwed / time.fixedDeltaTime, 0.0f, 1.0f);
  position = glm::mix(b->stepFrom, b->stepTo, along);
  // A rotation set by game code (a turning cat) is already fresh every frame.
  if (!b->freeze && rotation == b->stepToRot)
    rotation = glm::slerp(b->stepFromRot, b->stepToRot, along);
  return true;
}

// Built once per frame. Later calls in that frame return the same list, even if bodies have moved
// since.
const std::vector<PhysicsSystem::DrawShift>& PhysicsSystem::DrawShifts() {
  const int64_t frame = Time::Get().frameCount;
  if (frame == shiftsFrame_) return shifts_;
  shiftsFrame_ = frame;
  shifts_.clear();
  for (auto& b : world_->bodies) {
    glm::vec3 p;
    glm::quat q;
    if (!DrawnPose(*b->rb, p, q)) continue;
    const Transform& t = b->rb->transform();
    const glm::vec3 now = t.position();
    const glm::quat nowRot = t.rotation();
    if (p == now && q == nowRot) continue;
    glm::mat4 shift = glm::translate(glm::mat4(1), p);
    if (q != nowRot) shift *= glm::mat4_cast(q * glm::inverse(nowRot));
    // Applied to world positions, the matrix takes the current position to the origin, turns by
    // the rotation difference, then moves to the drawn position. With now at x 5 and p at x 4, a
    // point at x 6 lands at 5.
    shifts_.push_back({&b->rb->gameObject(), glm::translate(shift, -now)});
  }
  return shifts_;
}

glm::vec3 PhysicsSystem::gravity() const { return ToGlm(world_->world.getGravity()); }
void PhysicsSystem::SetGravity(const glm::vec3& g) {
  // Bullet hands a new world gravity only to active bodies, so sleeping ones must be woken first.
  for (auto& b : world_->bodies) world_->Wake(*b);
  world_->world.setGravity(ToBt(g));
}

}  // namespace lc

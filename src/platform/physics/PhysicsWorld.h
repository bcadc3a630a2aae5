// PhysicsWorld: the physics world behind PhysicsSystem, one struct whose parts live in files of
// one concept each: the volumes and bodies it holds (PhysicsBodies.cpp), the fixed step with
// its sync and sleep (PhysicsStep.cpp), the pairs that touch and the events they send
// (PhysicsPairs.cpp), and the queries (PhysicsQueries.cpp). Bullet's memory is BulletBlocks,
// its solving order OrderedWorld. Nothing outside this folder includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/BulletBlocks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/OrderedWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VolumeGeometry.h"

namespace lc {

namespace physics {

// Decides which broadphase pairs are kept. Triggers meet anything whose layer collides; solid
// pairs are only worth solving when one side is a dynamic body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  static bool Meet(const Side& a, const Side& b);
};

// Trigger pairs are tested exactly after the step; Bullet never solves them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);
// Compound children carry their own layers.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1);

}  // namespace physics

struct PhysicsWorld {
  using VolRec = physics::VolRec;
  using BodyRec = physics::BodyRec;
  using PairEntry = physics::PairEntry;
  using PendingEvent = physics::PendingEvent;
  using Side = physics::Side;

  struct Blocks {
    Blocks() { physics::BulletBlocks::Install(); }
  } blocks;  // first: before any member below allocates
  btDefaultCollisionConfiguration config;
  physics::OrderedDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::OrderedWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;

  std::vector<std::unique_ptr<VolRec>> vols;
  // Records and collision objects of removed volumes, reused by the next ones: pooled objects
  // register and unregister their volumes on every life.
  std::vector<std::unique_ptr<VolRec>> spareVols;
  std::vector<std::unique_ptr<btCollisionObject>> spareObjects;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<BodyRec>> spareBodies;  // likewise for removed bodies
  std::vector<Ref<Collider>> pendingVols, volBatch;
  std::vector<Ref<Rigidbody>> pendingBodies, bodyBatch;
  uint32_t nextSerial = 1, nextBodySerial = 1;
  uint64_t stepCount = 1;
  int restingBodies = 0;

  std::vector<PairEntry> trigPrev, trigCur, colPrev, colCur;
  std::vector<PendingEvent> events;
  bool dispatching = false;
  bool pairsSearched = false;  // between a step's broadphase pass and its trigger tests

  // The system's buffers the Physics facade fills.
  struct Fitted {
    std::vector<RaycastHit>*rayHits, *sphereHits, *boxHits;
    std::vector<Collider*>* overlaps;
  } fitted{};

  // Scratch buffers, kept to avoid allocating per step or query.
  std::vector<Collider*> readd;
  std::vector<Collider*> subtree;
  std::vector<const btCollisionObject*> candidates;
  std::vector<VolRec*> leavesA, leavesB;

  // Made and torn down by PhysicsSystem.
  PhysicsWorld();
  ~PhysicsWorld();

  // Small steps every part takes, kept here so that they inline.
  static VolRec* RecOf(const Collider& c) { return static_cast<VolRec*>(c.proxy_); }

  static BodyRec* RecOf(const Rigidbody& rb) { return static_cast<BodyRec*>(rb.proxy_); }

  void MakeLeaf(VolRec& v, const glm::vec3& c, const glm::quat& q) {
    geom::Leaf& l = v.leaf;
    l.kind = v.kind;
    l.c = c;
    l.R = glm::mat3_cast(q);
    l.h = v.half;
    l.r = v.radius;
    l.hh = v.halfSegment;
    l.a = l.R[v.axis];
  }

  void Wake(BodyRec& b) {
    b.stillSteps = 0;
    if (!b.resting) return;
    b.resting = false;
    --restingBodies;
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }

  bool MovedThisStep(const Side& s) const {
    if (s.vol) return s.vol->movedStep == stepCount;
    return s.isBody && (s.body->movedStep == stepCount || !s.body->resting);
  }

  static uint64_t Key(const VolRec* a, const VolRec* b) {
    return (static_cast<uint64_t>(a->serial) << 32) | b->serial;
  }

  static PairEntry MakePair(VolRec* a, VolRec* b) {
    if (a->serial > b->serial) std::swap(a, b);
    return PairEntry{Key(a, b), a, b, true, glm::vec3(0), glm::vec3(0)};
  }

  void Leaves(const Side& s, std::vector<VolRec*>& out) {
    out.clear();
    if (s.vol)
      out.push_back(s.vol);
    else if (s.isBody)
      out.insert(out.end(), s.body->parts.begin(), s.body->parts.end());
  }

  glm::vec3 LinearVelocity(const VolRec* v) const {
    return v->body ? v->body->preVelocity : glm::vec3(0);
  }

  // A part's pose in its body's frame, composed from local transforms so that it stays
  // bit-stable while the body moves.
  void ComputeRel(VolRec& v, glm::vec3& pos, glm::quat& rot) const {
    const GameObject* bodyObj = &v.body->rb->gameObject();
    pos = v.center;
    rot = glm::quat(1, 0, 0, 0);
    for (const GameObject* o = &v.collider->gameObject(); o && o != bodyObj; o = o->parent()) {
      const Transform& t = o->transform();
      pos = t.localRotation() * (t.localScale() * pos) + t.localPosition();
      rot = t.localRotation() * rot;
    }
    pos *= bodyObj->transform().lossyScale();
  }

  // The bounds themselves decide, not the broadphase's pair (found early or late by its
  // own margins), so that what wakes is a matter of where things are.
  void WakeIfMovedNear(const btBroadphasePair& pair, const Side& a, const Side& b) {
    const bool wakeA = a.isBody && a.body->resting && MovedThisStep(b);
    const bool wakeB = b.isBody && b.body->resting && MovedThisStep(a);
    if (!wakeA && !wakeB) return;
    const btBroadphaseProxy* p = pair.m_pProxy0;
    const btBroadphaseProxy* q = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax)) return;
    if (wakeA) Wake(*a.body);
    if (wakeB) Wake(*b.body);
  }

  // Per part, the functions its own file alone calls are inline there: on the step's hot paths
  // they were inlined when the world was one file, and stay so.

  // Volumes and bodies (PhysicsBodies.cpp).
  BodyRec* NearestBody(const Collider& c) const;
  void Flush();
  void ReadShape(VolRec& v);
  void FitToVolumes();
  void GrowVolumes(size_t n);
  void AddVolume(Collider& c);
  void RemoveVolume(VolRec& v);
  void ShapeChanged(BodyRec& b);
  void ApplyMass(BodyRec& b);
  void ReadBodySettings(BodyRec& b);
  void ConfigureBody(BodyRec& b);
  void GrowBodies(size_t n);
  void AddBody(Rigidbody& rb);
  void RemoveBody(BodyRec& b);

  // The step, its sync and sleep (PhysicsStep.cpp).
  static inline bool SettingsChanged(const VolRec& v);
  static inline bool BodySettingsChanged(const BodyRec& b);
  inline void PoseStandalone(VolRec& v);
  inline void PoseStandalone(VolRec& v, const Transform::WorldPose& w);
  inline void MoveTriggerBounds(VolRec& v, const glm::vec3& center);
  inline void PoseParts(BodyRec& b);
  void SyncAll();
  inline void Rest(BodyRec& b);
  void WakeAround(const btCollisionObject& o);
  void Step(float dt);

  // Pairs and events (PhysicsPairs.cpp).
  void EndPairs(VolRec& v);
  static inline bool TriggerPairApplies(const VolRec* va, const VolRec* vb);
  static inline bool Reads(const VolRec& v, const VolRec& other);
  inline void TestStandalonePair(btBroadphasePair& pair, VolRec* va, VolRec* vb);
  void FindTriggerPairs();
  static inline VolRec* VolumeOf(const btCollisionObject* o, int index);
  void FindCollisionPairs();
  static inline bool HearsStay(const VolRec& v);
  inline void QueueEvent(PendingEvent::Type type, const PairEntry& e);
  void Dispatch();
  static inline void Deliver(const PendingEvent& ev, Collider& self, Rigidbody* selfBody,
                             Collider& other, Rigidbody* otherBody, float sign);

  // Queries (PhysicsQueries.cpp).
  void Candidates(const glm::vec3& mn, const glm::vec3& mx);
  template <class Test>
  void ForEachLeaf(uint32_t mask, bool triggers, Test&& test);
  static RaycastHit MakeHit(VolRec& v, const glm::vec3& point, const glm::vec3& normal,
                            float distance);
  static void SortHits(std::vector<RaycastHit>& hits);
  void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t mask, bool triggers, std::vector<RaycastHit>& out);
  void Cast(const geom::Leaf& shape, const glm::vec3& direction, float maxDistance, uint32_t mask,
            bool triggers, std::vector<RaycastHit>& out);
};

}  // namespace lc

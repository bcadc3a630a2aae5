#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/VolumeGeometry.h"

namespace lc {

namespace {

constexpr float kTriggerSlop = 1e-5f;  // metres of penetration before a trigger pair touches
// A moving trigger's broadphase bounds: this many steps of its motion ahead (a second: a car
// leaves its bounds about once a second), at most this many metres, and a little all round.
constexpr float kTriggerLead = 50, kTriggerMaxLead = 16, kTriggerPad = 0.02f;
constexpr int kVolumeTag = 1;          // btCollisionObject user index of a standalone volume
constexpr int kBodyTag = 2;            // ... of a rigid body

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet's small blocks (shapes, broadphase proxies, tree nodes, collision algorithms) come and
// go with every volume a pooled object registers; freed ones wait on a free list per size class
// so a warm world asks the heap for nothing. Large blocks go to malloc. Installed once, before
// the first world makes anything, and never removed (a block must be freed by who made it).
// Sanitizer builds keep plain malloc so misuse inside Bullet is still caught.
class BulletBlocks {
 public:
  static void Install() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = (btAlignedAllocSetCustom(&Alloc, &Free), true);
    (void)installed;
#endif
  }

 private:
  static constexpr size_t kHeader = 16;  // keeps malloc's alignment for the caller
  static constexpr size_t kStep = 32;
  static constexpr int kClasses = 32;  // up to 1 KiB
  struct FreeBlock {
    FreeBlock* next;
  };
  static inline FreeBlock* free_[kClasses] = {};

  static void* Alloc(size_t size) {
    const size_t cls = size == 0 ? 0 : (size - 1) / kStep;
    char* raw;
    if (cls < kClasses && free_[cls]) {
      raw = reinterpret_cast<char*>(free_[cls]);
      free_[cls] = free_[cls]->next;
    } else {
      const size_t bytes = cls < kClasses ? (cls + 1) * kStep : size;
      raw = static_cast<char*>(std::malloc(kHeader + bytes));
      if (!raw) return nullptr;
    }
    *reinterpret_cast<size_t*>(raw) = cls;
    return raw + kHeader;
  }
  static void Free(void* p) {
    if (!p) return;
    char* raw = static_cast<char*>(p) - kHeader;
    const size_t cls = *reinterpret_cast<size_t*>(raw);
    if (cls >= kClasses) {
      std::free(raw);
      return;
    }
    auto* b = reinterpret_cast<FreeBlock*>(raw);
    b->next = free_[cls];
    free_[cls] = b;
  }
};

uintptr_t ChainSignature(const GameObject& o) {
  uintptr_t sig = 0, k = 1;
  for (const GameObject* p = o.parent(); p; p = p->parent(), ++k)
    sig += reinterpret_cast<uintptr_t>(p) * k;
  return sig;
}

struct BodyRec;

constexpr int kVolumeBatch = 256;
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
// Bodies come in batches too, each with room for this many parts and riding triggers: a body
// record is reused with its lists, so only a new peak of live bodies would allocate.
constexpr int kBodyBatch = 64;
constexpr size_t kBodyParts = 8, kBodyTriggers = 4;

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

// Decides which broadphase pairs are kept. Triggers meet anything whose layer collides; solid
// pairs are only worth solving when one side is a dynamic body.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.vol && !a.isBody) return false;
    if (!b.vol && !b.isBody) return false;
    if (a.body && a.body == b.body) return false;
    bool trigger = (a.vol && a.vol->trigger) || (b.vol && b.vol->trigger);
    if (!trigger) {
      bool dynamic = (a.isBody && !a.body->kinematic) || (b.isBody && !b.body->kinematic);
      if (!dynamic) return false;
    }
    return Meet(a, b);
  }

  // Whether any volume of one side has a layer that meets one of the other's: a body's parts
  // carry their own layers (a pick-up's body never meets the barrier behind the cat, say).
  static bool Meet(const Side& a, const Side& b) {
    if (a.vol && b.vol) return Layers::Collide(a.vol->layer, b.vol->layer);
    if (a.vol) return Meet(b, a);
    const std::vector<VolRec*>& parts = a.body->parts;
    for (const VolRec* p : parts) {
      if (b.vol) {
        if (Layers::Collide(p->layer, b.vol->layer)) return true;
        continue;
      }
      for (const VolRec* q : b.body->parts)
        if (Layers::Collide(p->layer, q->layer)) return true;
    }
    return false;
  }
};

// Trigger pairs are tested exactly after the step; Bullet never solves them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  Side a = SideOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  Side b = SideOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if ((a.vol && a.vol->trigger) || (b.vol && b.vol->trigger)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Compound children carry their own layers.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<VolRec*>(s0->getUserPointer());
  auto* b = static_cast<VolRec*>(s1->getUserPointer());
  if (!a || !b) return true;
  if (a->trigger || b->trigger) return false;
  return Layers::Collide(a->layer, b->layer);
}

// The order in which contacts are solved changes the outcome of a step, so it must follow the
// world's state, not Bullet's bookkeeping. Manifolds are ordered by the volumes they join (the
// two objects' registration serials, then the compound parts of the first contact; a manifold
// without contacts adds nothing to the solve, so where it sits among its pair's others does
// not matter). Insertion sort: lists are nearly sorted from the step before, and it allocates
// nothing.
struct ManifoldKey {
  uint64_t objects;
  uint64_t parts;
  bool operator<(const ManifoldKey& o) const {
    return objects < o.objects || (objects == o.objects && parts < o.parts);
  }
};

uint32_t SerialOf(const btCollisionObject* o);

ManifoldKey KeyOf(const btPersistentManifold& m) {
  ManifoldKey k{(static_cast<uint64_t>(SerialOf(m.getBody0())) << 32) | SerialOf(m.getBody1()), 0};
  if (m.getNumContacts() > 0) {
    const btManifoldPoint& p = m.getContactPoint(0);
    k.parts = (static_cast<uint64_t>(static_cast<uint32_t>(p.m_index0)) << 32) |
              static_cast<uint32_t>(p.m_index1);
  }
  return k;
}

void SortManifolds(btPersistentManifold** list, int n) {
  for (int i = 1; i < n; ++i) {
    btPersistentManifold* m = list[i];
    const ManifoldKey key = KeyOf(*m);
    int j = i;
    for (; j > 0 && key < KeyOf(*list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = m;
  }
}

// Bullet makes manifolds in the order the broadphase first paired two volumes; they are put in
// order after each narrowphase.
class OrderedDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    const int n = m_manifoldsPtr.size();
    if (n > 0) SortManifolds(&m_manifoldsPtr[0], n);
    for (int i = 0; i < n; ++i) m_manifoldsPtr[i]->m_index1a = i;
  }
};

// Bullet then groups the manifolds by simulation island with an unstable sort whose outcome
// follows the islands' ids, and those follow the order in which the broadphase lists its
// pairs. Each island's manifolds are put back in order before they are solved; islands are
// batched for the solver as Bullet does (the world has no joints).
class OrderedWorld : public btDiscreteDynamicsWorld {
 public:
  OrderedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world frees its island manager as it made it (it owns it).
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(Unions), 16)) Unions;
  }

 protected:
  void solveConstraints(btContactSolverInfo& info) override {
    islands_.info = &info;
    islands_.world = this;
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.Solve();
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

 private:
  struct Islands : btSimulationIslandManager::IslandCallback {
    btContactSolverInfo* info = nullptr;
    OrderedWorld* world = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;

    void processIsland(btCollisionObject** islandBodies, int numBodies,
                       btPersistentManifold** islandManifolds, int numManifolds,
                       int /*islandId*/) override {
      SortManifolds(islandManifolds, numManifolds);
      for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
      for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
      if (manifolds.size() > info->m_minimumSolverBatchSize) Solve();
    }

    void Solve() {
      if (bodies.size() == 0 && manifolds.size() == 0) return;
      world->m_constraintSolver->solveGroup(
          bodies.size() ? &bodies[0] : nullptr, bodies.size(),
          manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(), nullptr, 0, *info,
          world->m_debugDrawer, world->getDispatcher());
      bodies.resize(0);
      manifolds.resize(0);
    }
  } islands_;

  // Islands are joined by the broadphase pairs whose bounds meet. Bullet takes every pair
  // listed, but the broadphase drops pairs that came apart a few at a time, so how long one
  // lingers depends on how many pairs there are: a lingering pair would join (and wake) a body
  // lying beside one that moved away.
  class Unions : public btSimulationIslandManager {
   public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* /*dispatcher*/) override {
      int index = 0;
      btCollisionObjectArray& objects = world->getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
      }
      initUnionFind(index);
      btOverlappingPairCache* cache = world->getPairCache();
      const int n = cache->getNumOverlappingPairs();
      btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
      for (int i = 0; i < n; ++i) {
        const btBroadphaseProxy* p = pairs[i].m_pProxy0;
        const btBroadphaseProxy* q = pairs[i].m_pProxy1;
        auto* a = static_cast<btCollisionObject*>(p->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(q->m_clientObject);
        if (a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands() &&
            TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, q->m_aabbMin, q->m_aabbMax))
          getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
      }
    }
  };
};

struct CandidateCollector : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

uint32_t SerialOf(const btCollisionObject* o) {
  Side s = SideOf(o);
  if (s.vol) return s.vol->serial;
  if (s.isBody) return s.body->serial | 0x80000000u;
  return 0;
}

}  // namespace

struct PhysicsWorld {
  struct Blocks {
    Blocks() { BulletBlocks::Install(); }
  } blocks;  // first: before any member below allocates
  btDefaultCollisionConfiguration config;
  OrderedDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  OrderedWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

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

  PhysicsWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // moved volumes are updated one by one
    // Moved volumes are paired once per step, tree against tree, rather than each on its own
    // as it moves (cheaper with many movers; the same pairs, see OrderedDispatcher).
    broadphase.m_deferedcollide = true;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(NearCallback);
    gCompoundChildShapePairCallback = ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = ChildPairCallback;
  }

  ~PhysicsWorld() {
    for (auto& v : vols)
      if (v->object) world.removeCollisionObject(v->object.get());
    for (auto& b : bodies) world.removeRigidBody(b->body.get());
    for (auto& v : vols) v->collider->proxy_ = nullptr;
    for (auto& b : bodies) b->rb->proxy_ = nullptr;
  }

  static VolRec* RecOf(const Collider& c) { return static_cast<VolRec*>(c.proxy_); }
  static BodyRec* RecOf(const Rigidbody& rb) { return static_cast<BodyRec*>(rb.proxy_); }

  // Registration -----------------------------------------------------------------------------

  BodyRec* NearestBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
      if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->proxy_) return RecOf(*rb);
    return nullptr;
  }

  void Flush() {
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

  void ReadShape(VolRec& v) {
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

  // Whether a collider's settings differ from what its volume was built from (the transform's
  // scale is checked only when the transform moved).
  static bool SettingsChanged(const VolRec& v) {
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

  void PoseStandalone(VolRec& v) { PoseStandalone(v, v.collider->transform().worldPose()); }
  void PoseStandalone(VolRec& v, const Transform::WorldPose& w) {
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
  void MoveTriggerBounds(VolRec& v, const glm::vec3& center) {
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
    broadphase.setAabb(v.object->getBroadphaseHandle(), ToBt(v.padMin), ToBt(v.padMax),
                       &dispatcher);
    broadphase.m_deferedcollide = true;
  }

  void PoseParts(BodyRec& b) {
    const btTransform& bt = b.body->getWorldTransform();
    glm::vec3 bp = ToGlm(bt.getOrigin());
    glm::quat bq = ToGlm(bt.getRotation());
    for (VolRec* v : b.parts) MakeLeaf(*v, bp + bq * v->relPos, bq * v->relRot);
    b.posed = false;
  }

  // A query finds at most every volume, and a step's touching pairs and events are about as
  // many: their buffers get room for all the volumes that may be registered whenever that
  // number grows (a batch at a time), so steps and queries do not allocate at each new high.
  void FitToVolumes() {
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
  void GrowVolumes(size_t n) {
    const size_t total = vols.size() + spareVols.size() + n;
    vols.reserve(total);
    spareVols.reserve(total);
    spareObjects.reserve(total);
    FitToVolumes();
    for (size_t i = 0; i < n; ++i) spareVols.push_back(std::make_unique<VolRec>());
  }

  void AddVolume(Collider& c) {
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
  void RemoveVolume(VolRec& v) {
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

  void EndPairs(VolRec& v) {
    auto ends = [&v](const PairEntry& e) { return e.a == &v || e.b == &v; };
    for (const PairEntry& e : trigPrev)
      if (ends(e)) QueueEvent(PendingEvent::Exit, e);
    trigPrev.erase(std::remove_if(trigPrev.begin(), trigPrev.end(), ends), trigPrev.end());
    colPrev.erase(std::remove_if(colPrev.begin(), colPrev.end(), ends), colPrev.end());
  }

  void ShapeChanged(BodyRec& b) {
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

  void ApplyMass(BodyRec& b) {
    if (b.kinematic) {
      b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
      b.body->setMassProps(b.mass, inertia);
    }
    b.body->updateInertiaTensor();
  }

  void ReadBodySettings(BodyRec& b) {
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

  static bool BodySettingsChanged(const BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    return rb.isKinematic != b.kinematic || rb.useGravity != b.gravity ||
           rb.freezeRotation != b.freeze || (rb.mass > 0 ? rb.mass : 1e-3f) != b.mass ||
           rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
           rb.gravityScale != b.gravityScale || rb.friction != b.friction;
  }

  // Applies the settings to a body out of the world; the caller adds it back.
  void ConfigureBody(BodyRec& b) {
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
  void GrowBodies(size_t n) {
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

  void AddBody(Rigidbody& rb) {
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

  void RemoveBody(BodyRec& b) {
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

  // Stepping ---------------------------------------------------------------------------------

  void SyncAll() {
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

  // Resting ---------------------------------------------------------------------------------
  // A dynamic body whose pose a run of steps left exactly as it was (an item lying on the
  // ground) is put to sleep in Bullet, which then neither collides nor solves it. It wakes
  // when game code moves it or sets its speed, when something awake touches it, and when a
  // solid next to it moves or goes; a solid that moved wakes it after that step.

  void Rest(BodyRec& b) {
    b.resting = true;
    ++restingBodies;
    b.body->forceActivationState(ISLAND_SLEEPING);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }

  void Wake(BodyRec& b) {
    b.stillSteps = 0;
    if (!b.resting) return;
    b.resting = false;
    --restingBodies;
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }

  // Wakes the resting bodies whose bounds meet those of `o` (a solid about to leave).
  void WakeAround(const btCollisionObject& o) {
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

  bool MovedThisStep(const Side& s) const {
    if (s.vol) return s.vol->movedStep == stepCount;
    return s.isBody && (s.body->movedStep == stepCount || !s.body->resting);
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

  void Step(float dt) {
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
      if (Still(p - b.stepFrom) && Still(glm::vec4(q.x, q.y, q.z, q.w) -
                                         glm::vec4(b.stepFromRot.x, b.stepFromRot.y,
                                                   b.stepFromRot.z, b.stepFromRot.w))) {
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

  static bool TriggerPairApplies(const VolRec* va, const VolRec* vb) {
    if (!va->trigger && !vb->trigger) return false;
    if (va->body && va->body == vb->body) return false;
    return Layers::Collide(va->layer, vb->layer) && (Reads(*va, *vb) || Reads(*vb, *va));
  }

  // Whether a trigger hook that `v`'s contacts reach (as Deliver sends them: its object's and
  // its body's) reacts to `other`: a pair no rule of either side reads is not tested at all.
  // Which components an object has is read each time, so one added later is heard from then.
  static bool Reads(const VolRec& v, const VolRec& other) {
    const std::string& tag = other.collider->gameObject().tag();
    const GameObject& self = v.collider->gameObject();
    for (const auto& c : self.components())
      if (c->ReadsTrigger(tag)) return true;
    if (v.body && &v.body->rb->gameObject() != &self)
      for (const auto& c : v.body->rb->gameObject().components())
        if (c->ReadsTrigger(tag)) return true;
    return false;
  }

  // Two volumes of their own that neither moved since the last step touch as they did then:
  // most trigger pairs are still things beside each other (a pick-up's trigger on the ground),
  // so the verdict is kept on the broadphase pair with the step it was made in.
  void TestStandalonePair(btBroadphasePair& pair, VolRec* va, VolRec* vb) {
    const uintptr_t last = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    bool touching;
    if (last >> 1 == stepCount - 1 && va->movedStep != stepCount && vb->movedStep != stepCount) {
      touching = last & 1u;
    } else {
      touching = TriggerPairApplies(va, vb) && geom::Overlap(va->leaf, vb->leaf, kTriggerSlop);
    }
    pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(stepCount << 1 | touching));
    if (touching) trigCur.push_back(MakePair(va, vb));
  }

  void FindTriggerPairs() {
    trigCur.clear();
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      Side a = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
      Side b = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
      bool trigger = (a.vol && a.vol->trigger) || (b.vol && b.vol->trigger);
      if (!trigger) {
        if (restingBodies > 0) WakeIfMovedNear(pairs[i], a, b);
        continue;
      }
      if (a.vol && b.vol) {
        TestStandalonePair(pairs[i], a.vol, b.vol);
        continue;
      }
      Leaves(a, leavesA);
      Leaves(b, leavesB);
      for (VolRec* va : leavesA)
        for (VolRec* vb : leavesB)
          if (TriggerPairApplies(va, vb) && geom::Overlap(va->leaf, vb->leaf, kTriggerSlop))
            trigCur.push_back(MakePair(va, vb));
    }
    std::sort(trigCur.begin(), trigCur.end(),
              [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
    // Merge the sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
    size_t i = 0, j = 0;
    while (i < trigCur.size() || j < trigPrev.size()) {
      if (j >= trigPrev.size() || (i < trigCur.size() && trigCur[i].key < trigPrev[j].key)) {
        QueueEvent(PendingEvent::Enter, trigCur[i++]);
      } else if (i >= trigCur.size() || trigPrev[j].key < trigCur[i].key) {
        QueueEvent(PendingEvent::Exit, trigPrev[j++]);
      } else {
        QueueEvent(PendingEvent::Stay, trigCur[i++]);
        ++j;
      }
    }
    trigPrev.swap(trigCur);
  }

  static VolRec* VolumeOf(const btCollisionObject* o, int index) {
    Side s = SideOf(o);
    if (s.vol) return s.vol;
    if (s.isBody && index >= 0 && index < static_cast<int>(s.body->parts.size()))
      return s.body->parts[index];
    return nullptr;
  }

  void FindCollisionPairs() {
    colCur.clear();
    int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& pt = manifold->getContactPoint(p);
        VolRec* a = VolumeOf(manifold->getBody0(), pt.m_index0);
        VolRec* b = VolumeOf(manifold->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        PairEntry e = MakePair(a, b);
        e.touching = pt.getDistance() < 0;
        e.point = ToGlm(pt.getPositionWorldOnB());
        glm::vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
        e.normal = e.a == a ? normalOnB : -normalOnB;
        colCur.push_back(e);
      }
    }
    std::sort(colCur.begin(), colCur.end(), [](const PairEntry& x, const PairEntry& y) {
      return x.key < y.key || (x.key == y.key && x.touching > y.touching);
    });
    // One entry per pair (a penetrating point first), armed while Bullet keeps contact points.
    size_t k = 0;
    for (size_t i = 0; i < colCur.size(); ++i)
      if (k == 0 || colCur[k - 1].key != colCur[i].key) colCur[k++] = colCur[i];
    colCur.resize(k);
    size_t j = 0;
    for (PairEntry& e : colCur) {
      while (j < colPrev.size() && colPrev[j].key < e.key) ++j;
      bool wasTouching = j < colPrev.size() && colPrev[j].key == e.key && colPrev[j].touching;
      if (e.touching && !wasTouching) QueueEvent(PendingEvent::Collide, e);
      e.touching = e.touching || wasTouching;
    }
    colPrev.swap(colCur);
  }

  glm::vec3 LinearVelocity(const VolRec* v) const {
    return v->body ? v->body->preVelocity : glm::vec3(0);
  }

  // Whether a stay of `v` would reach a component that listens for it (as Deliver sends it:
  // to the volume's object and its body's).
  static bool HearsStay(const VolRec& v) {
    const GameObject& self = v.collider->gameObject();
    for (const auto& c : self.components())
      if (c->hearsTriggerStay()) return true;
    if (v.body && &v.body->rb->gameObject() != &self)
      for (const auto& c : v.body->rb->gameObject().components())
        if (c->hearsTriggerStay()) return true;
    return false;
  }

  void QueueEvent(PendingEvent::Type type, const PairEntry& e) {
    if (type == PendingEvent::Stay && !HearsStay(*e.a) && !HearsStay(*e.b)) return;
    PendingEvent ev;
    ev.type = type;
    ev.a = Ref<Collider>(e.a->collider);
    ev.b = Ref<Collider>(e.b->collider);
    if (e.a->body) ev.ra = Ref<Rigidbody>(e.a->body->rb);
    if (e.b->body) ev.rb = Ref<Rigidbody>(e.b->body->rb);
    if (type == PendingEvent::Collide) {
      ev.point = e.point;
      ev.normal = e.normal;
      ev.relVel = LinearVelocity(e.a) - LinearVelocity(e.b);
    }
    events.push_back(ev);
  }

  // Dispatch ---------------------------------------------------------------------------------

  void Dispatch() {
    if (dispatching) return;  // the running loop picks up what was added
    dispatching = true;
    for (size_t i = 0; i < events.size(); ++i) {
      PendingEvent ev = events[i];  // copy: callbacks may append
      Collider* a = ev.a.Get();
      Collider* b = ev.b.Get();
      if (!a || !b) continue;
      Deliver(ev, *a, ev.ra.Get(), *b, ev.rb.Get(), 1.0f);
      // The first side's callbacks may have destroyed nothing yet (destruction is deferred),
      // but re-read in case a volume was freed by an unload.
      a = ev.a.Get();
      b = ev.b.Get();
      if (!a || !b) continue;
      Deliver(ev, *b, ev.rb.Get(), *a, ev.ra.Get(), -1.0f);
    }
    events.clear();
    dispatching = false;
  }

  static void Deliver(const PendingEvent& ev, Collider& self, Rigidbody* selfBody, Collider& other,
                      Rigidbody* otherBody, float sign) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (selfBody && &selfBody->gameObject() != targets[0]) targets[1] = &selfBody->gameObject();
    Collision collision;
    if (ev.type == PendingEvent::Collide) {
      collision.collider = &other;
      collision.gameObject = &other.gameObject();
      collision.rigidbody = otherBody;
      collision.transform = otherBody ? &otherBody->transform() : &other.transform();
      collision.point = ev.point;
      collision.normal = ev.normal * sign;
      collision.relativeVelocity = ev.relVel * sign;
    }
    for (GameObject* obj : targets) {
      if (!obj || !obj->activeInHierarchy() || obj->IsDestroying()) continue;
      for (size_t i = 0; i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        if (!c->enabled() || c->IsDestroying()) continue;
        switch (ev.type) {
          case PendingEvent::Enter:
            c->OnTriggerEnter(other);
            break;
          case PendingEvent::Stay:
            c->OnTriggerStay(other);
            break;
          case PendingEvent::Exit:
            c->OnTriggerExit(other);
            break;
          case PendingEvent::Collide:
            c->OnCollisionEnter(collision);
            break;
        }
        if (!obj->activeInHierarchy()) break;
      }
    }
  }

  // Queries ----------------------------------------------------------------------------------

  void Candidates(const glm::vec3& mn, const glm::vec3& mx) {
    candidates.clear();
    CandidateCollector collect;
    collect.out = &candidates;
    broadphase.aabbTest(ToBt(mn), ToBt(mx), collect);
  }

  template <class Test>
  void ForEachLeaf(uint32_t mask, bool triggers, Test&& test) {
    for (const btCollisionObject* o : candidates) {
      Side s = SideOf(o);
      Leaves(s, leavesA);
      for (VolRec* v : leavesA) {
        if (!((mask >> v->layer) & 1u)) continue;
        if (v->trigger && !triggers) continue;
        test(*v);
      }
    }
  }

  static RaycastHit MakeHit(VolRec& v, const glm::vec3& point, const glm::vec3& normal,
                            float distance) {
    RaycastHit h;
    h.collider = v.collider;
    h.gameObject = &v.collider->gameObject();
    h.rigidbody = v.body ? v.body->rb : nullptr;
    h.bodyObject = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
    h.transform = &h.bodyObject->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
  }

  static void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
      if (x.distance != y.distance) return x.distance < y.distance;
      return RecOf(*x.collider)->serial < RecOf(*y.collider)->serial;
    });
  }

  void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t mask, bool triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Flush();
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance >= 0)) return;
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

  void Cast(const geom::Leaf& shape, const glm::vec3& direction, float maxDistance, uint32_t mask,
            bool triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Flush();
    float len = glm::length(direction);
    glm::vec3 d = len > 1e-9f ? direction / len : glm::vec3(0);
    float reach = len > 1e-9f ? std::max(maxDistance, 0.0f) : 0.0f;
    glm::vec3 mn, mx;
    geom::Bounds(shape, mn, mx);
    glm::vec3 moved = d * reach;
    Candidates(glm::min(mn, mn + moved), glm::max(mx, mx + moved));
    ForEachLeaf(mask, triggers, [&](VolRec& v) {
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
};

// PhysicsSystem ---------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
  world_->fitted = {&rayHits, &sphereHits, &boxHits, &overlaps};
}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() { return Engine::Get().System<PhysicsSystem>(); }
PhysicsSystem* PhysicsSystem::Find() { return Engine::Get().FindSystem<PhysicsSystem>(); }

void PhysicsSystem::StartAfresh() {
  world_->Dispatch();
  if (!world_->vols.empty() || !world_->bodies.empty() || !world_->events.empty()) return;
  auto fresh = std::make_unique<PhysicsWorld>();
  fresh->world.setGravity(world_->world.getGravity());
  fresh->fitted = world_->fitted;
  fresh->nextSerial = world_->nextSerial;
  fresh->pendingVols.swap(world_->pendingVols);
  fresh->pendingBodies.swap(world_->pendingBodies);
  fresh->spareObjects.swap(world_->spareObjects);
  fresh->spareVols.swap(world_->spareVols);
  fresh->spareBodies.swap(world_->spareBodies);
  world_ = std::move(fresh);
  shiftsFrame_ = -1;
}

void PhysicsSystem::FixedStep(float dt) { world_->Step(dt); }
void PhysicsSystem::AfterFixedStep() { world_->Dispatch(); }

void PhysicsSystem::Reserve(size_t volumes, size_t bodies) {
  PhysicsWorld& w = *world_;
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

Rigidbody* PhysicsSystem::AttachedBody(const Collider& c) const {
  VolRec* v = PhysicsWorld::RecOf(c);
  if (!v) return nullptr;
  return v->body ? v->body->rb : nullptr;
}

glm::vec3 PhysicsSystem::Velocity(const Rigidbody& rb, bool angular) const {
  BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b || b->kinematic) return angular ? rb.angularVelocity_ : rb.velocity_;
  return ToGlm(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsSystem::SetVelocity(Rigidbody& rb, const glm::vec3& v, bool angular) {
  (angular ? rb.angularVelocity_ : rb.velocity_) = v;
  BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b || b->kinematic) return;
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
      body.applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(f * b->mass));
      break;
    case ForceMode::Impulse:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(f / b->mass));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(f));
      break;
  }
}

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
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) {
    return PhysicsWorld::RecOf(*x)->serial < PhysicsWorld::RecOf(*y)->serial;
  });
}

void PhysicsSystem::SyncTransforms() { world_->SyncAll(); }

bool PhysicsSystem::DrawnPose(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const {
  const BodyRec* b = PhysicsWorld::RecOf(rb);
  if (!b || b->kinematic) return false;
  const Transform& t = rb.transform();
  position = t.position();
  rotation = t.rotation();
  // Game code placed it since the step: that placement is what to draw.
  if (position != b->stepTo) return false;
  const Time& time = Time::Get();
  const float along = std::clamp(time.fixedTimeOwed / time.fixedDeltaTime, 0.0f, 1.0f);
  position = glm::mix(b->stepFrom, b->stepTo, along);
  // A rotation set by game code (a turning cat) is already fresh every frame.
  if (!b->freeze && rotation == b->stepToRot)
    rotation = glm::slerp(b->stepFromRot, b->stepToRot, along);
  return true;
}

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
    shifts_.push_back({&b->rb->gameObject(), glm::translate(shift, -now)});
  }
  return shifts_;
}

glm::vec3 PhysicsSystem::gravity() const { return ToGlm(world_->world.getGravity()); }
void PhysicsSystem::SetGravity(const glm::vec3& g) {
  for (auto& b : world_->bodies) world_->Wake(*b);
  world_->world.setGravity(ToBt(g));
}

}  // namespace lc

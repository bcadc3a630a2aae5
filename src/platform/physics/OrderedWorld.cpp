#include "platform/physics/OrderedWorld.h"

#include <cstdint>
#include <new>

#include "platform/physics/PhysicsRecords.h"

namespace lc::physics {

namespace {

// Manifolds are ordered by the volumes they join (the two objects' registration serials, then
// the compound parts of the first contact; a manifold without contacts adds nothing to the
// solve, so where it sits among its pair's others does not matter). Insertion sort: lists are
// nearly sorted from the step before, and it allocates nothing.
struct ManifoldKey {
  uint64_t objects;
  uint64_t parts;
  bool operator<(const ManifoldKey& o) const {
    return objects < o.objects || (objects == o.objects && parts < o.parts);
  }
};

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

}  // namespace

void OrderedDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                  const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  const int n = m_manifoldsPtr.size();
  if (n > 0) SortManifolds(&m_manifoldsPtr[0], n);
  for (int i = 0; i < n; ++i) m_manifoldsPtr[i]->m_index1a = i;
}

// Islands are joined by the broadphase pairs whose bounds meet. Bullet takes every pair listed,
// but the broadphase drops pairs that came apart a few at a time, so how long one lingers
// depends on how many pairs there are: a lingering pair would join (and wake) a body lying
// beside one that moved away.
class OrderedWorld::Unions : public btSimulationIslandManager {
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

OrderedWorld::OrderedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The world frees its island manager as it made it (it owns it).
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(Unions), 16)) Unions;
}

// Bullet groups the manifolds by simulation island with an unstable sort whose outcome follows
// the islands' ids, and those follow the order in which the broadphase lists its pairs. Each
// island's manifolds are put back in order before they are solved.
void OrderedWorld::solveConstraints(btContactSolverInfo& info) {
  islands_.info = &info;
  islands_.world = this;
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
  islands_.Solve();
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

void OrderedWorld::Islands::processIsland(btCollisionObject** islandBodies, int numBodies,
                                          btPersistentManifold** islandManifolds, int numManifolds,
                                          int /*islandId*/) {
  SortManifolds(islandManifolds, numManifolds);
  for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
  for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
  if (manifolds.size() > info->m_minimumSolverBatchSize) Solve();
}

void OrderedWorld::Islands::Solve() {
  if (bodies.size() == 0 && manifolds.size() == 0) return;
  world->m_constraintSolver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(),
                                        manifolds.size() ? &manifolds[0] : nullptr,
                                        manifolds.size(), nullptr, 0, *info, world->m_debugDrawer,
                                        world->getDispatcher());
  bodies.resize(0);
  manifolds.resize(0);
}

}  // namespace lc::physics

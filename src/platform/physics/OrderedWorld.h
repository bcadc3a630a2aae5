// OrderedWorld: Bullet's dynamics world and dispatcher made to solve contacts in an order that
// follows the world's state (the volumes' registration serials), not Bullet's bookkeeping: the
// order in which contacts are solved changes the outcome of a step, and a run must come out the
// same whatever was built and torn down before it. Islands are joined by bounds that truly meet,
// so what wakes is a matter of where things are.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace lc::physics {

/// Bullet makes manifolds in the order the broadphase first paired two volumes; they are put
/// in order after each narrowphase.
class OrderedDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
};

/// Solves each island's manifolds in order; islands are batched for the solver as Bullet does
/// (the world has no joints).
class OrderedWorld : public btDiscreteDynamicsWorld {
 public:
  OrderedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* config);

 protected:
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  struct Islands : btSimulationIslandManager::IslandCallback {
    btContactSolverInfo* info = nullptr;
    OrderedWorld* world = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;

    void processIsland(btCollisionObject** islandBodies, int numBodies,
                       btPersistentManifold** islandManifolds, int numManifolds,
                       int islandId) override;
    void Solve();
  } islands_;

  class Unions;
};

}  // namespace lc::physics

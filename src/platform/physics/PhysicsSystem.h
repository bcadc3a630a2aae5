// PhysicsSystem: the engine service that owns the physics world (a Bullet dynamics world behind
// a private implementation). Per fixed step it brings moved volumes and bodies to their
// transforms, steps the world by the fixed 0.02 s, writes dynamic bodies back to their
// transforms, and finds which pairs of volumes touch; after the step it calls the components'
// OnTriggerEnter/Stay/Exit and OnCollisionEnter. Game code uses Physics, Rigidbody and
// Collider; this header is for the engine and tests. A dynamic body the steps leave still
// sleeps (costs nothing) until something would move it: code, a push, a touch, a solid beside
// it moving or going.
//
// Contact rules:
//  * A trigger pair touches when the volumes truly overlap (penetration deeper than 0.01 mm):
//    touching faces are not a contact, so an item lying on the ground does not "enter" it.
//    Pairs need one trigger, layers that collide, and volumes not of the same body.
//  * A solid pair enters when Bullet reports a penetrating contact point between a dynamic body
//    and another solid volume; it is armed again once the two have separated.
//  * Callbacks go to the enabled components of the volume's object and, if different, of its
//    body's object, each with the other volume. Per step, events go out in a fixed order.
//  * A volume that leaves the world (collider disabled, object deactivated or destroyed,
//    layer, shape or trigger flag changed, moved to another body) ends its pairs: each side
//    still active gets OnTriggerExit. Exits from disabling and deactivating go out with the
//    next dispatch (after the next step, or the running dispatch when a callback did it);
//    exits from destruction go out when the volume is destroyed, since it will not exist
//    later. An inactive object gets nothing.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace lc {

class Collider;
class GameObject;
struct PhysicsWorld;

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The running engine's physics system, made on first use.
  static PhysicsSystem& Get();
  /// The system if it exists (nullptr during and after shutdown).
  static PhysicsSystem* Find();

  int Order() const override { return -100; }
  /// With no volume or body left in it, the world is built anew: Bullet's broadphase and
  /// solver remember what they held, and a scene built next must meet the same world whatever
  /// ran before it. Does nothing while anything is in the world.
  void StartAfresh();

  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  // Used by the components and the Physics facade.
  void Register(Collider& c);
  void Unregister(Collider& c);
  /// The collider is about to be freed: exits it is part of go out now.
  void Destroyed(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  Rigidbody* AttachedBody(const Collider& c) const;
  glm::vec3 Velocity(const Rigidbody& rb, bool angular) const;
  void SetVelocity(Rigidbody& rb, const glm::vec3& v, bool angular);
  void AddForce(Rigidbody& rb, const glm::vec3& f, ForceMode mode);

  void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t mask, bool triggers, std::vector<RaycastHit>& out);
  void SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, uint32_t mask, bool triggers, std::vector<RaycastHit>& out);
  void BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
               const glm::quat& orientation, float maxDistance, uint32_t mask, bool triggers,
               std::vector<RaycastHit>& out);
  void OverlapSphere(const glm::vec3& center, float radius, uint32_t mask, bool triggers,
                     std::vector<Collider*>& out);
  void SyncTransforms();

  /// Where a body moved by the simulation is drawn this frame: between its poses before and
  /// after the last step, as far as the frame has come towards the next step, so that drawn
  /// motion advances every display frame although steps come every 0.02 s. Lags the simulated
  /// pose by up to one step; game rules keep reading the transform. False (and the transform's
  /// pose) for kinematic bodies and for a body that game code has placed since the step.
  bool DrawnPose(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const;
  /// Per body drawn away from its transform this frame, the world-space change from its
  /// transform's pose to its drawn one; everything under the body is drawn moved by it.
  struct DrawShift {
    const GameObject* body;
    glm::mat4 shift;
  };
  const std::vector<DrawShift>& DrawShifts();

  /// Makes room for this many registered volumes and bodies at once, so that reaching those
  /// numbers in play allocates nothing (beyond them the world grows as ever).
  void Reserve(size_t volumes, size_t bodies);

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  /// Buffers the Physics facade hands out; they have room for every registered volume.
  std::vector<RaycastHit> rayHits, sphereHits, boxHits;
  std::vector<Collider*> overlaps;

  /// Counts for tests and benchmarks.
  int volumeCount() const;
  int bodyCount() const;
  /// Dynamic bodies asleep because the last steps left them exactly where they were.
  int restingBodies() const;
  int touchingTriggerPairs() const;

 private:
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<DrawShift> shifts_;
  int64_t shiftsFrame_ = -1;
};

}  // namespace lc

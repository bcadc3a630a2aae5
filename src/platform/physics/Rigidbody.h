// Rigidbody: makes its object a simulated body. The colliders on the object and on children
// without a nearer Rigidbody form its shape. A dynamic body falls, is pushed by forces and
// stopped by solid volumes, and writes its pose back to the transform after each physics step;
// a kinematic body is moved only by code (through its transform) and pushes dynamic bodies.
// The body's origin is its object's origin; the centre of mass is not moved to the shapes.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

/// How AddForce treats its vector. Force and Acceleration act over the next physics step;
/// Impulse and VelocityChange change the velocity at once.
enum class ForceMode {
  Force,           ///< newtons: dv = F / mass * step
  Acceleration,    ///< m/s^2, mass ignored: dv = a * step
  Impulse,         ///< newton-seconds: dv = J / mass
  VelocityChange,  ///< m/s, mass ignored: dv = v
};

class Rigidbody final : public Component {
 public:
  // Settings, read from templates and polled before every physics step (writing them from
  // code takes effect at the next step).
  float mass = 1.0f;            ///< kilograms, > 0
  bool isKinematic = false;     ///< moved by code only; ignores gravity and forces
  bool useGravity = true;       ///< gravity is -9.81 m/s^2 on Y
  float gravityScale = 1.0f;    ///< multiplies the world's gravity for this body
  bool freezeRotation = false;  ///< contacts never turn the body; code still may
  float drag = 0.0f;            ///< linear damping per second, 0..1
  float angularDrag = 0.05f;    ///< angular damping per second, 0..1
  /// Sliding friction against solid volumes, 0..1 (multiplied with theirs, 0.5 for static
  /// volumes). 0 makes a body whose velocity code sets each frame keep that speed on the ground.
  float friction = 0.5f;

  /// Linear velocity, m/s. On a kinematic or inactive body it is only stored.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  /// Angular velocity, radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  /// Adds a force (see ForceMode). Does nothing on a kinematic body or an inactive object. On
  /// a body activated since the last step, impulses and velocity changes still count.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  /// Whether the body is in the simulation (its object active and the component enabled).
  bool IsSimulated() const { return proxy_ != nullptr; }

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld;
  friend class PhysicsSystem;
  void* proxy_ = nullptr;  // the physics world's record while registered
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace lc

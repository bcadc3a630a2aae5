// Collider: a volume attached to a scene object, used for contacts and queries. A collider
// belongs to the nearest Rigidbody on its object or its parents and moves with it; without one
// it is a static volume that still follows its object's transform every physics step (cars and
// lanes are moved by setting transforms). A trigger reports contacts but never pushes. Volumes
// of inactive objects, and disabled colliders, take part in nothing.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  /// Centre of the volume in the object's local space (scaled with the object). Metres.
  glm::vec3 center{0.0f};
  /// Triggers report OnTrigger* and never push; solid volumes stop dynamic bodies.
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  /// The body this volume moves with, or nullptr for a static volume. Valid within the call.
  Rigidbody* attachedRigidbody() const;

  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorld;
  friend class PhysicsSystem;
  void* proxy_ = nullptr;  // the physics world's record while registered
};

/// A box of `size` (full edge lengths, metres) around `center`, in the object's axes.
class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};
  ColliderShape shape() const override { return ColliderShape::Box; }
};

/// A sphere of `radius` (metres; scaled by the object's largest scale) around `center`.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

/// A capsule along one local axis (`direction`: 0 = X, 1 = Y, 2 = Z). `height` is the whole
/// length, caps included; a height below 2 * radius makes it a sphere.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace lc

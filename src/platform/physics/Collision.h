// Collision: what OnCollisionEnter tells a component about a solid contact: the other volume,
// its object and body, where they touched and how fast they met. Built for one callback; the
// pointers are valid during that call only.
#pragma once

#include <glm/glm.hpp>

namespace lc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;      ///< the other volume
  GameObject* gameObject = nullptr;  ///< the other volume's object
  Rigidbody* rigidbody = nullptr;    ///< the other volume's body, or nullptr when static
  Transform* transform = nullptr;    ///< the other body's transform, else the other volume's
  glm::vec3 point{0.0f};             ///< a contact point, world space
  glm::vec3 normal{0.0f};            ///< contact normal, pointing from the other volume to us
  glm::vec3 relativeVelocity{0.0f};  ///< our velocity minus the other's, m/s
};

}  // namespace lc

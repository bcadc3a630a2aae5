// Physics: the queries game code asks of the physics world, and its global settings. Every
// query returns all hits, sorted by distance (ties in a fixed order), filtered by a mask of
// layers (bit i = layer i, see Layers) and by whether trigger volumes count.
//
// Queries see volumes where the last physics step left them; volumes activated, added or
// removed since then are brought in first. Call SyncTransforms after moving objects by code to
// query their new places before the next step.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;       ///< the volume hit
  GameObject* gameObject = nullptr;   ///< the volume's object
  Rigidbody* rigidbody = nullptr;     ///< the body owning the volume, or nullptr
  GameObject* bodyObject = nullptr;   ///< the body's object if any, else the volume's object
  Transform* transform = nullptr;     ///< bodyObject's transform
  glm::vec3 point{0.0f};              ///< world point of contact; the cast's origin at distance 0
  glm::vec3 normal{0.0f};             ///< surface normal; -direction for start overlaps
  float distance = 0;                 ///< metres along the direction; 0 for start overlaps
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  // The returned vectors are buffers of the physics world, reused by the next query of the same
  // kind: iterate them before querying again (or use the overloads that fill your vector).

  /// Volumes crossed by the ray from `origin` along `direction` (need not be unit) over
  /// `maxDistance` metres. A ray starting inside a volume does not report that volume.
  static const std::vector<RaycastHit>& RaycastAll(const glm::vec3& origin,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask = kAllLayers,
                                                   bool queryTriggers = true);
  static void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         uint32_t layerMask, bool queryTriggers, std::vector<RaycastHit>& out);

  /// A sphere of `radius` swept from `origin` along `direction` over `maxDistance`. Volumes
  /// the sphere overlaps at the start are included at distance 0.
  static const std::vector<RaycastHit>& SphereCastAll(const glm::vec3& origin, float radius,
                                                      const glm::vec3& direction,
                                                      float maxDistance,
                                                      uint32_t layerMask = kAllLayers,
                                                      bool queryTriggers = true);
  static void SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                            float maxDistance, uint32_t layerMask, bool queryTriggers,
                            std::vector<RaycastHit>& out);

  /// A box of `halfExtents` turned by `orientation`, swept from `center` along `direction`
  /// over `maxDistance`. Start overlaps are included at distance 0.
  static const std::vector<RaycastHit>& BoxCastAll(const glm::vec3& center,
                                                   const glm::vec3& halfExtents,
                                                   const glm::vec3& direction,
                                                   const glm::quat& orientation,
                                                   float maxDistance,
                                                   uint32_t layerMask = kAllLayers,
                                                   bool queryTriggers = true);
  static void BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::vec3& direction, const glm::quat& orientation,
                         float maxDistance, uint32_t layerMask, bool queryTriggers,
                         std::vector<RaycastHit>& out);

  /// Volumes overlapping the sphere, in a fixed order (registration order).
  static const std::vector<Collider*>& OverlapSphere(const glm::vec3& center, float radius,
                                                     uint32_t layerMask = kAllLayers,
                                                     bool queryTriggers = true);

  /// Brings every volume and body to its object's current transform now.
  static void SyncTransforms();

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
};

}  // namespace lc

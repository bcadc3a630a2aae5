// Transform: where a scene object is, relative to its parent. Every object has exactly one, its
// first component. The world is laid out with +X right, +Y up and +Z forward (the direction the
// lanes run); Euler angles are in degrees, applied Z, then X, then Y.
//
// World placements are read far more often than they change (physics, renderer and game code
// ask every frame), so each transform keeps its last world pose and matrix, stamped with the
// version they were computed at; a read recomputes only when the stamp no longer matches, from
// the parent's own cached values, so the results are exactly those of a walk up the chain.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace lc {

class Transform final : public Component {
 public:
  // Local placement, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World placement.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  /// The world placement as one record (position, rotation, lossy scale): one read where a
  /// caller needs several of them.
  struct WorldPose {
    uint64_t version = 0;  // 0: never computed
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
  };
  const WorldPose& worldPose() const { return Pose(); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  /// Turns the object so that its forward axis points along `direction` (world), up stays +Y.
  void SetForward(const glm::vec3& direction);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  // Hierarchy (delegates to the object).
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  /// Finds a descendant by a slash-separated path of names ("Body/Head"); nullptr if none.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  /// Changes on every change of this transform, an ancestor or the chain of parents: lets
  /// caches (physics, renderer, this transform's own) tell cheaply whether a world placement may
  /// have moved. Only equality means anything; a value never comes back once it changed.
  uint64_t version() const;

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class GameObject;
  /// Stamps this transform with a value no transform has had before.
  void Touch();
  const WorldPose& Pose() const;
  const glm::mat4& Matrix() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  uint64_t version_ = NextStamp();
  mutable WorldPose pose_;
  mutable uint64_t matrixVersion_ = 0;
  mutable glm::mat4 matrix_{1.0f};

  // A transform's version is the largest stamp along its chain, so any change there shows.
  static uint64_t NextStamp() {
    static uint64_t last = 0;
    return ++last;
  }
};

}  // namespace lc

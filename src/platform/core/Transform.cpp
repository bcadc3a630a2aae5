/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand.
 * Local setters stamp the transform; readers compare the newest stamp along the parent chain with
 * the one their cache was built from, and rebuild only when they differ. World setters convert to
 * local values through the parent and then use the local setters, so they renew the stamp too.
 * Hierarchy calls go to the owning game object.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace lc {

namespace {
const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

void Transform::Touch() { version_ = NextStamp(); }

// The newest stamp among this transform and its ancestors, so moving a parent makes its
// descendants stale without visiting them. This relies on later stamps being larger.
uint64_t Transform::version() const {
  uint64_t v = version_;
  for (const GameObject* p = gameObject().parent(); p; p = p->parent())
    v = std::max(v, p->transform().version_);
  return v;
}

// The parent's pose first: it comes with the parent's chain version, so the whole chain is
// walked once however many levels are stale.
const Transform::WorldPose& Transform::Pose() const {
  const Transform* p = ParentOf(*this);
  if (!p) {
    if (pose_.version != version_) {
      pose_.position = localPosition_;
      pose_.rotation = localRotation_;
      pose_.scale = localScale_;
      pose_.version = version_;
    }
    return pose_;
  }
  const WorldPose& up = p->Pose();
  // With an own stamp of 7 and a parent chain at 9, the pose counts as version 9; one cached at 7
  // is rebuilt.
  const uint64_t v = std::max(version_, up.version);
  if (pose_.version == v) return pose_;
  pose_.position = up.position + up.rotation * (up.scale * localPosition_);
  pose_.rotation = up.rotation * localRotation_;
  pose_.scale = up.scale * localScale_;
  pose_.version = v;
  return pose_;
}

// Unlike Pose, which multiplies scales axis by axis, the full product keeps the shear that a
// rotated child gets under an unevenly scaled parent.
const glm::mat4& Transform::Matrix() const {
  const uint64_t v = version();
  if (matrixVersion_ == v) return matrix_;
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  const Transform* p = ParentOf(*this);
  matrix_ = p ? p->Matrix() * local : local;
  matrixVersion_ = v;
  return matrix_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Kept at unit length because InverseTransformPoint uses the conjugate as the inverse.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Touch();
}

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  // Z first, then X, then Y: q = qy * qx * qz.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  glm::mat4 m = glm::mat4_cast(q);
  float x, y, z;
  // Extracts in the order EulerToQuat composes, so the angles rebuild the same rotation, though
  // not always the same numbers. Negative angles are moved up a turn: -90 becomes 270.
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

glm::mat4 Transform::localToWorldMatrix() const { return Matrix(); }

glm::vec3 Transform::position() const { return Pose().position; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const WorldPose& w = Pose();
  return w.position + w.rotation * (w.scale * local);
}

// The inverse of TransformPoint, from the same cached pose (no matrix to invert).
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Undoes the steps in reverse: with position 1, scale 2 and no rotation, world 5 gives (5 - 1) /
  // 2 = 2.
  const WorldPose& w = Pose();
  return (glm::conjugate(w.rotation) * (world - w.position)) / w.scale;
}

void Transform::SetPosition(const glm::vec3& p) {
  const Transform* parent = ParentOf(*this);
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const { return Pose().rotation; }

void Transform::SetRotation(const glm::quat& q) {
  const Transform* p = ParentOf(*this);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const { return Pose().scale; }

void Transform::SetForward(const glm::vec3& direction) {
  // Too short to give a direction, so the rotation stays as it is.
  if (glm::length(direction) < 1e-6f) return;
  glm::vec3 f = glm::normalize(direction);
  // Yaw 0 faces +z and (1, 0, 0) gives 90 degrees. Pitch is negated because a positive turn about
  // x tips +z downwards. The clamp keeps rounding from pushing asin out of its domain. No roll is
  // set.
  float yaw = std::atan2(f.x, f.z);
  float pitch = -std::asin(glm::clamp(f.y, -1.0f, 1.0f));
  SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& /*worldUp*/) {
  SetForward(worldPoint - position());
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is turned by the rotation but not scaled.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform& Transform::GetChild(int index) const {
  // at() throws on a bad index; a negative one becomes huge in the cast and throws as well.
  return gameObject().children().at(static_cast<size_t>(index))->transform();
}

Transform* Transform::Find(const std::string& path) const {
  const GameObject* current = &gameObject();
  size_t start = 0;
  // Goes down one level per part: "Arm/Hand" looks for "Arm", then from index 4 for "Hand" among
  // its children. The first child of that name is taken, with no return to a later namesake. The
  // <= lets a trailing slash yield a last, empty part.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& child : current->children())
      if (child->name() == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current == &gameObject() ? nullptr : &current->transform();
}

int Transform::GetSiblingIndex() const { return gameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
// Far beyond a real sibling count; counts on SetSiblingIndex treating it as the last place.
void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }

}  // namespace lc

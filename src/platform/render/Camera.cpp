/*
 * Turns a transform and a few lens fields into view and projection matrices, and maps points
 * between world, viewport and pixels in both directions. Enabled cameras enter themselves in one
 * shared list, from which main() picks. ScreenToWorldPoint undoes the projection by plain
 * trigonometry instead of inverting a matrix, and ScreenPointToRay builds on it. The matrices are
 * worked out anew at each call, so a changed field takes effect at once.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace lc {

namespace {
// Built at the first call, so it does not depend on the order in which statics are initialised.
// The pointers are not owned: a camera must get its OnDisable before it is destroyed.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() {
  auto& cams = Enabled();
  for (Camera* c : cams)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() { Enabled().push_back(this); }
// Keeps the order of the rest, which main() relies on for its fallback, and does nothing for a
// camera not listed.
void Camera::OnDisable() { std::erase(Enabled(), this); }

float Camera::aspect() const {
  return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f;
}
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  glm::mat4 cameraToWorld = glm::mat4_cast(t.rotation());
  cameraToWorld[3] = glm::vec4(t.position(), 1.0f);
  // A rigid transform: the inverse is the transposed rotation and the negated, rotated origin.
  glm::mat3 r = glm::transpose(glm::mat3(cameraToWorld));
  glm::mat4 view(r);
  // An unrotated camera at (0, 0, -10) gets the translation (0, 0, 10), so the world origin lies
  // 10 in front of it.
  view[3] = glm::vec4(-(r * glm::vec3(cameraToWorld[3])), 1.0f);
  return view;
}

glm::mat4 Camera::projectionMatrix() const {
  // Both projections divide by f - n, so far is kept beyond near: near 0.3 with far 0.1 gives f =
  // 0.301.
  float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 0.001f);
  // Left-handed: camera space has +Z forward, which OpenGL's clip space also treats as depth.
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 viewPos = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * viewPos;
  // Behind the eye w is negative; dividing by |w| keeps x,y mirrored as other engines do.
  float w = orthographic ? 1.0f : clip.w;
  if (w == 0.0f) w = 1e-6f;
  glm::vec2 ndc = glm::vec2(clip) / w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, viewPos.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  float vx = pixelWidth() > 0 ? screen.x / float(pixelWidth()) : 0.5f;
  float vy = pixelHeight() > 0 ? screen.y / float(pixelHeight()) : 0.5f;
  glm::vec2 ndc(vx * 2.0f - 1.0f, vy * 2.0f - 1.0f);
  float z = screen.z;
  glm::vec3 local;
  if (orthographic) {
    local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, z};
  } else {
    // Half the view height at depth z is z * tan(fov / 2): 90 degrees, z = 10 and ndc.y = 0.5 give
    // 5 metres up. The clamp must match projectionMatrix.
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    local = {ndc.x * tanHalf * aspect() * z, ndc.y * tanHalf * z, z};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen, nearClipPlane});
  if (orthographic) {
    ray.direction = transform().forward();
  } else {
    // A second point on the same pixel, one metre deeper, gives the direction even when the near
    // plane is at 0.
    glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
    ray.direction = glm::normalize(farPoint - ray.origin);
  }
  return ray;
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Camera, "Camera",
                      .Field("orthographic", &lc::Camera::orthographic)
                          .Field("fieldOfView", &lc::Camera::fieldOfView)
                          .Field("orthographicSize", &lc::Camera::orthographicSize)
                          .Field("nearClipPlane", &lc::Camera::nearClipPlane)
                          .Field("farClipPlane", &lc::Camera::farClipPlane)
                          .Field("backgroundColor", &lc::Camera::backgroundColor)
                          .Field("depth", &lc::Camera::depth))

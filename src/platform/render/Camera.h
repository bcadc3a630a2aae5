// Camera: a view of the world, perspective (vertical field of view) or orthographic (half
// height), switchable at run time. It looks along its transform's +Z with +Y up and +X to the
// right of the picture. Its maths (projection, world-to-screen, screen-to-ray) needs no window,
// so the headless game reads the same numbers the desktop draws with. `Camera::main()` is the
// view the renderer draws and the game's interface projects into.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace lc {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  ///< unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
  float orthographicSize = 5.0f;  ///< half the view height, metres (orthographic)
  float nearClipPlane = 0.3f;     ///< metres
  float farClipPlane = 1000.0f;   ///< metres
  glm::vec4 backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};  ///< clear colour, a light sky
  int depth = 0;  ///< cameras are drawn in order of depth (lowest first)

  /// The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr.
  /// The renderer draws this camera's view only.
  static Camera* main();
  /// Every enabled camera, in enabling order.
  static const std::vector<Camera*>& allCameras();

  /// Width over height of the screen (lc::Screen).
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to camera space (+Z forward, +Y up, +X right); scale of the transform is ignored.
  glm::mat4 worldToCameraMatrix() const;
  /// Camera space to clip space (OpenGL convention: depth -1 at near, +1 at far).
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  /// Screen pixels, origin bottom-left; z = distance in front of the camera along its forward
  /// axis (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// Viewport coordinates: (0,0) bottom-left to (1,1) top-right; z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  /// Inverse of WorldToScreenPoint: pixels (bottom-left origin) and a distance along forward.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// The ray through a pixel (bottom-left origin), starting on the near plane.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

// CameraFollow: moves the play camera after the cat, each physics step, with a smoothed step
// toward the cat's position less an offset chosen by the screen orientation; pushes the barrier
// behind the cat forward as the cat advances (never back); and carries the angle by which the
// cat turns its steering stick. Switched on when a run starts and off when it ends.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class CameraFollow : public lc::Component {
 public:
  /// The registered camera follow (set by the first StartFollow).
  static lc::Ref<CameraFollow> instance;

  glm::vec3 wallFix{0};           ///< cat minus barrier, taken at StartFollow
  lc::Ref<lc::Transform> Target;  ///< the followed cat
  lc::Ref<lc::Transform> Wall;    ///< the barrier behind the cat (scene)
  float smoothTime = 0.3f;        ///< seconds, roughly, to catch up
  glm::vec3 TargetPos{0};         ///< where the camera is heading
  /// Cat minus camera in every orientation but landscape-left, metres.
  glm::vec3 PortraitFixedVector3{-1.5f, -12.0f, 6.5f};
  /// Cat minus camera in landscape-left, metres.
  glm::vec3 LandSpaceLeftFixedVector3{-2.0f, -9.0f, 5.5f};
  float StickFixedAngle = 0;  ///< degrees the cat turns the stick direction
  bool isActive = false;
  glm::vec3 velocity{0};  ///< smoothing state
  glm::vec3 _fixed{0};    ///< offset in use this step

  /// Follows the run's cat. Without a run controller or a cat it does nothing.
  void StartFollow();
  /// Follows `target` (StartFollow's work, with the target given).
  void StartFollow(lc::Transform& target);
  void SetActive(bool active) { isActive = active; }
  /// The offset for the current screen orientation.
  glm::vec3 GetFixed() const;

  void FixedUpdate() override;
};

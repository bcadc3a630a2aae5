// SmoothDamp: the critically damped spring step that follow cameras and smoothed values use to
// ease toward a moving target without overshooting it. It is the classic closed-form
// approximation of a critically damped spring: `velocity` is the caller's state, kept between
// calls; `smoothTime` is roughly the seconds it takes to catch up.
#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace lc {

/// One step from `current` toward `target`. `velocity` (units/s) is read and updated;
/// `smoothTime` seconds (clamped to >= 0.0001); `maxSpeed` caps the speed (infinity: none);
/// `deltaTime` seconds. Never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(),
                 float deltaTime = 1.0f / 60.0f);

/// The same for vectors; `maxSpeed` caps the length of the change.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed = std::numeric_limits<float>::infinity(),
                     float deltaTime = 1.0f / 60.0f);

}  // namespace lc

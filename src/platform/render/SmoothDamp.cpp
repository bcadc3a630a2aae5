/*
 * Moves a value or vector one step toward a target as a damped spring, with the caller's velocity
 * carrying the motion between calls. Both overloads limit the distance to the target, apply the
 * decay factor, then check for overshoot against the unlimited target. The scalar limits by sign,
 * the vector by length.
 */
#include "platform/render/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace lc {

namespace {
// exp(-omega * dt) by a cubic rational fit: cheap, and close enough for frame-sized steps.
float DampFactor(float omega, float deltaTime) {
  float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float e = DampFactor(omega, deltaTime);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // From 0 toward 10 with maxChange 3, change becomes -3 and the step aims at 3.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Passing the target would be an overshoot: stop on it.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& targetIn, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float e = DampFactor(omega, deltaTime);
  glm::vec3 change = current - targetIn;
  float maxChange = maxSpeed * smoothTime;
  float length2 = glm::dot(change, change);
  // Scaling the whole vector keeps its direction: (6, 8, 0) with maxChange 5 becomes (3, 4, 0).
  if (std::isfinite(maxChange) && length2 > maxChange * maxChange)
    change *= maxChange / std::sqrt(length2);
  glm::vec3 target = current - change;
  glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  glm::vec3 output = target + (change + temp) * e;
  // Positive only when output lies beyond the target along the direction of travel.
  if (glm::dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

}  // namespace lc

// AnimatorTrack: one keyed property of one part of an animated object (a child found by its
// path), sampled at a time: local position, rotation (Euler degrees) or scale, shown/hidden,
// or a tint of every mesh under the part. Animator states and skeleton animations are lists of
// these. JSON: {"path": "Body/Head", "property": "position", "keys": [[0, [0,1,0]], [0.5, ...]]}
// with times in seconds; "active" keys hold true/false and step; the others interpolate
// linearly unless "step": true.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace lc {

class GameObject;

enum class TrackProperty { Position, Rotation, Scale, Active, Tint };

struct AnimatorKey {
  float time = 0;  ///< seconds into the state or animation
  glm::vec4 value{0};
};

struct AnimatorTrack {
  std::string path;  ///< slash-separated child names from the animated object; "" is itself
  TrackProperty property = TrackProperty::Position;
  bool step = false;  ///< hold each key until the next instead of interpolating
  std::vector<AnimatorKey> keys;

  glm::vec4 Sample(float time) const;
  /// Sets the sampled value on `target` (the part the path names).
  void Apply(GameObject& target, float time) const;
};

/// Reads a track; false with a reason naming the offending part of `where`.
bool ReadAnimatorTrack(const json& j, AnimatorTrack& track, const std::string& where,
                       std::string& error);

/// The part a path names under `root` ("" or "." is `root` itself), inactive parts included.
GameObject* FindAnimatedPart(GameObject& root, const std::string& path);

}  // namespace lc

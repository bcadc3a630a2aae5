/*
 * Reads keyed tracks from JSON, samples them at a time and writes the result to an object. Every
 * property shares one vec4 key value: three numbers for position, rotation and scale, 1 or 0 in x
 * for shown or hidden, and four channels for a tint. ReadAnimatorTrack guarantees at least one key
 * and times that never decrease, which the binary search in Sample relies on.
 */
#include "platform/animation/AnimatorTrack.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace lc {

// Times outside the keys hold the first or last value. Between keys the blend is linear: with 0 at
// time 0 and 10 at time 2, time 0.5 gives u = 0.25 and the value 2.5.
glm::vec4 AnimatorTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec4(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. The two returns above ensure that it exists and has a
  // key before it. Where two inner keys share a time, the later one becomes `a`, so the value
  // jumps there.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimatorKey& k) { return t < k.time; });
  const AnimatorKey& b = *it;
  const AnimatorKey& a = *(it - 1);
  if (step || property == TrackProperty::Active) return a.value;
  // The floor keeps the divisor from getting vanishingly small when two keys lie almost together.
  float u = (time - a.time) / std::max(b.time - a.time, 1e-6f);
  return a.value + (b.value - a.value) * u;
}

// Rotation blends as plain Euler numbers: halfway from 350 to 10 is 180, not 0. Keys that should
// turn the short way need values such as 350 and 370.
void AnimatorTrack::Apply(GameObject& target, float time) const {
  glm::vec4 v = Sample(time);
  Transform& t = target.transform();
  switch (property) {
    case TrackProperty::Position:
      t.SetLocalPosition(glm::vec3(v));
      break;
    case TrackProperty::Rotation:
      t.SetLocalEulerAngles(glm::vec3(v));
      break;
    case TrackProperty::Scale:
      t.SetLocalScale(glm::vec3(v));
      break;
    case TrackProperty::Active:
      // Compared first, so that SetActive is called only when the state has to change and not on
      // every step.
      if (target.activeSelf() != (v.x > 0.5f)) target.SetActive(v.x > 0.5f);
      break;
    case TrackProperty::Tint: {
      // Applied every frame: the list keeps its capacity between calls.
      thread_local std::vector<MeshRenderer*> meshes;
      // The list outlives the call, so the meshes of the previous target must be dropped first.
      meshes.clear();
      target.GetComponentsInChildren<MeshRenderer>(meshes, true);
      for (MeshRenderer* m : meshes) m->tint = v;
      break;
    }
  }
}

// On failure `track` may be partly filled, so the caller must discard it.
bool ReadAnimatorTrack(const json& j, AnimatorTrack& track, const std::string& where,
                       std::string& error) {
  if (!j.is_object()) {
    error = where + ": a track is an object";
    return false;
  }
  // "path" wins over "part"; with neither, the path is empty, which FindAnimatedPart takes as the
  // root itself.
  track.path = Opt<std::string>(j, "path", Opt<std::string>(j, "part", ""));
  std::string property = Opt<std::string>(j, "property", "");
  static const std::pair<const char*, TrackProperty> kProperties[] = {
      {"position", TrackProperty::Position},
      {"rotation", TrackProperty::Rotation},
      {"scale", TrackProperty::Scale},
      {"active", TrackProperty::Active},
      {"tint", TrackProperty::Tint}};
  bool found = false;
  for (auto& [name, p] : kProperties)
    if (property == name) {
      track.property = p;
      found = true;
    }
  if (!found) {
    error = where + ": unknown property \"" + property + "\"";
    return false;
  }
  track.step = Opt<bool>(j, "step", false);
  const json& keys = OptArray(j, "keys");
  if (!keys.is_array() || keys.empty()) {
    error = where + ": needs \"keys\"";
    return false;
  }
  track.keys.clear();
  for (const json& k : keys) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      error = where + ": each key is [time, value]";
      return false;
    }
    AnimatorKey key;
    key.time = As<float>(k[0], where + " key time");
    const json& v = k[1];
    // The property has to be known by now, because it decides how the key values are read.
    if (track.property == TrackProperty::Active) {
      if (!v.is_boolean()) {
        error = where + ": active keys are true or false";
        return false;
      }
      key.value = glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
    } else if (track.property == TrackProperty::Tint) {
      key.value = ReadColor(v, glm::vec4(1), where + " key");
    } else {
      if (!v.is_array() || v.size() != 3) {
        error = where + ": keys hold [x, y, z]";
        return false;
      }
      // The fourth component is padding; Apply drops it for these properties.
      key.value = glm::vec4(ReadVec3(v, glm::vec3(0), where + " key"), 0);
    }
    // Equal times are allowed and make a sudden jump; a decreasing time would break the search in
    // Sample.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      error = where + ": key times must not decrease";
      return false;
    }
    track.keys.push_back(key);
  }
  return true;
}

GameObject* FindAnimatedPart(GameObject& root, const std::string& path) {
  if (path.empty() || path == ".") return &root;
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace lc

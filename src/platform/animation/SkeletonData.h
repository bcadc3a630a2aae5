// SkeletonData: a flat figure made of parts (boxes drawn with a model, placed in a hierarchy)
// and its named animations, each a set of keyed tracks on the parts. Loaded from
// assets/Skeletons/<name>.json and shared by every SkeletonAnimation that names it:
//   { "parts": [ { "name": "Body", "parent": "", "position": [x,y,z], "rotation": [x,y,z],
//                  "scale": [1,1,1], "size": [w,h,d], "offset": [x,y,z], "color": "#RRGGBB",
//                  "model": "Cube" } ],
//     "animations": { "idle": { "length": 1.0, "tracks": [ AnimatorTrack, ... ] } } }
// A part's transform is its setup pose; its box ("size", "offset") hangs under it as a child
// named "<part>Mesh" so that scaling a part in an animation does not depend on its box.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorTrack.h"
#include "platform/assets/Asset.h"

namespace lc {

struct SkeletonPart {
  std::string name;
  std::string parent;  ///< "" for a part directly under the figure
  glm::vec3 position{0};
  glm::vec3 rotation{0};  ///< Euler degrees
  glm::vec3 scale{1};
  glm::vec3 size{1};    ///< the box, metres
  glm::vec3 offset{0};  ///< the box's centre relative to the part
  glm::vec4 color{1};
  std::string model = "Cube";  ///< a unit box model, scaled to `size`
};

struct SkeletonClip {
  std::string name;
  float length = 1;                   ///< seconds
  std::vector<AnimatorTrack> tracks;  ///< paths name parts
  std::vector<int> trackParts;        ///< the part index of each track
};

class SkeletonData : public Asset {
 public:
  std::vector<SkeletonPart> parts;  ///< parents before children
  std::vector<SkeletonClip> animations;

  const SkeletonClip* FindAnimation(const std::string& name) const;
  int FindPart(const std::string& name) const;

  static std::unique_ptr<SkeletonData> FromJson(const json& j, std::string& error);
};

}  // namespace lc

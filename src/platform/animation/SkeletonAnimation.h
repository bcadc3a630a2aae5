// SkeletonAnimation: a flat skeletal figure (SkeletonData) built from parts under its object,
// playing named animations on tracks. Each track holds one current entry (an animation, looping
// or not, and its time); higher tracks are applied after lower ones. A finished one-shot stays
// current, holding its last pose. Clearing the tracks leaves the pose where it is;
// SetToSetupPose puts every part back. The skeleton colour tints every part (the electrocuted
// cat turns black). Advanced by the AnimatorSystem on scaled time.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace lc {

class GameObject;
class MeshRenderer;
class SkeletonData;
struct SkeletonClip;

/// One animation playing on a track.
struct TrackEntry {
  const SkeletonClip* animation = nullptr;
  bool loop = false;
  float trackTime = 0;  ///< seconds since it started
  float timeScale = 1;
  std::string_view animationName() const;
  /// A one-shot that has reached its end (a looping entry never completes).
  bool IsComplete() const;
};

class SkeletonAnimation : public Component {
 public:
  std::string skeletonData;       ///< asset name under Skeletons/, used at the first activation
  std::string startingAnimation;  ///< played on track 0 when built, if set
  bool startingLoop = true;
  float timeScale = 1;

  /// Uses `data` (owned elsewhere, outliving this): builds the parts in their setup pose.
  void SetSkeletonData(const SkeletonData* data);
  const SkeletonData* data() const { return data_; }

  /// Plays `name` on `track` from its start; nullptr (and a logged error) when there is none.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  /// The track's current entry, or nullptr.
  const TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  /// Every part back to its setup placement, shown.
  void SetToSetupPose();

  /// The skeleton colour, multiplied into every part's own colour.
  void SetColor(const glm::vec4& color);
  const glm::vec4& color() const { return color_; }

  /// The object built for a part, or nullptr.
  GameObject* FindPart(const std::string& name) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Advances by `dt` scaled seconds (called by the animator system).
  void Step(float dt);

 private:
  friend class AnimatorSystem;
  void Build();
  void ApplyTracks();
  const SkeletonData* data_ = nullptr;
  std::vector<TrackEntry> tracks_;  // index: track; empty animation means none
  std::vector<Ref<GameObject>> parts_;
  std::vector<Ref<MeshRenderer>> meshes_;
  glm::vec4 color_{1, 1, 1, 1};
  bool registered_ = false;
};

}  // namespace lc

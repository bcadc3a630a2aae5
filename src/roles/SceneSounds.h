// SceneSounds: the play scene's sounds as everything in it asks for them: prepared players by
// clip list (muted as the player chose), the pick-up sound of each item kind, the car crash and
// the cat's delayed laugh. The play scene controller plays this role; until one exists (tests
// of a part alone, tools) sounds come straight from the resource manager, unmuted, and nobody
// laughs. The one door for a sound: the statics ask the current scene, else the manager.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "common/OldestLive.h"
#include "platform/tasks/Task.h"

class AudioBoy;

class SceneSounds : public OldestLive<SceneSounds> {
 public:
  /// A prepared, not yet started player for `playList`; nullptr if none could be made.
  virtual AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                               bool recyleOnEnd) = 0;
  /// The prepared player of a pick-up's sound (PickUpItemSoundList), not started.
  virtual AudioBoy* PlayPickUpItemSound(ItemType type);
  /// Plays one of the car-crash clips at once; `position` is not used.
  virtual AudioBoy* PlayCarKnockSound(const glm::vec3& position);
  /// Waits 1000 ms of game time, then plays the cat's laugh.
  virtual lc::Task DelayHaha() = 0;

  /// A prepared player from the current scene, else from the resource manager.
  static AudioBoy* Sound(const std::vector<std::string>& playList, bool loop, bool recyleOnEnd);
  /// Plays one clip of `playList` at once, not looping, given back when it ends.
  static AudioBoy* OneShot(const std::vector<std::string>& playList);
  /// The current scene's pick-up sound, else the same list from the resource manager.
  static AudioBoy* PickUpSound(ItemType type);
  /// The current scene's car-crash sound, else the same clips from the resource manager.
  static AudioBoy* CarKnockSound(const glm::vec3& position);

 protected:
  ~SceneSounds() = default;
};

/// Clips for pick-ups that have no sound of their own: "POP 03", "POP 04", "POP 05".
const std::vector<std::string>& NormalItemSoundList();
/// The clips of a pick-up of `type`: the kind's own, or `normal` for kinds without a sound.
const std::vector<std::string>& PickUpClipList(ItemType type,
                                               const std::vector<std::string>& normal);
/// PickUpClipList with NormalItemSoundList.
const std::vector<std::string>& PickUpItemSoundList(ItemType type);
/// Clips for a car hitting the cat or a dog: "车撞1", "车撞2".
const std::vector<std::string>& CarKnockSoundList();

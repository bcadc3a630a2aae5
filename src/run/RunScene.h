// RunScene: what the run and its lanes ask of the play scene's controller: prepared sound
// players (muted as the player chose) and the cat's delayed laugh. The play scene controller
// plays this role; until one exists (tests of the run alone, tools) sounds come straight from
// the resource manager, unmuted, and nobody laughs.
#pragma once

#include <string>
#include <vector>

#include "common/OldestLive.h"
#include "platform/tasks/Task.h"

class AudioBoy;

class RunScene : public OldestLive<RunScene> {
 public:
  /// A prepared, not yet started player for `playList`; nullptr if none could be made.
  virtual AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                               bool recyleOnEnd) = 0;
  /// Waits 1000 ms of game time, then plays the cat's laugh.
  virtual lc::Task DelayHaha() = 0;

  /// A prepared player from the current controller, else from the resource manager.
  static AudioBoy* Sound(const std::vector<std::string>& playList, bool loop, bool recyleOnEnd);
  /// A one-shot sound: one clip of `playList`, not looping, given back when it ends.
  static void PlayOneShot(const std::vector<std::string>& playList);

 protected:
  ~RunScene() = default;
};

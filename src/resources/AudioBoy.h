// AudioBoy: a pooled sound player, the one way the game plays a sound. It holds a play list
// of clip names and picks one at random when asked to play; it can give itself back to the
// pool when its clip has ended (ReycleOnEnd) or when a countdown in game time has run out.
// Handed out by ResControl::PlayASound; its object carries one audio source.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

namespace lc {
class AudioSource;
class GameObject;
}  // namespace lc

class AudioBoy : public lc::Component {
 public:
  std::vector<std::string> PlayList;  ///< clip names to choose from
  bool ReycleOnEnd = false;           ///< give back to the pool when the clip stops
  lc::Ref<lc::AudioSource> AS;        ///< the source on this object, taken on creation
  bool isActive = false;              ///< a clip was started; cleared only on destruction
  bool isCounting = false;            ///< a Timer countdown runs
  bool isTracking = false;            ///< the end-of-clip watcher is armed
  lc::CancellationTokenSource cts;    ///< ends the end-of-clip watcher

  /// Makes PlayList equal to `list`, reusing the storage of names it held before.
  void SetPlayList(const std::vector<std::string>& list);
  /// Writes the source's looping flag.
  void Loop(bool loop);
  /// The source exists and is playing.
  bool isPlayling() const;

  /// Plays a clip drawn uniformly from PlayList.
  void Play();
  /// Play(), then gives the player back after `timer` seconds of game time (stands still while
  /// paused), even if the clip is longer.
  void Play(float timer);
  void Play(int) = delete;  // say 2.0f: a timer, or true/false: looping
  /// Sets looping, then Play().
  void Play(bool loop);
  void Play(const std::string& Clip);
  void Play(const char* Clip) { Play(std::string(Clip)); }
  void Play(const std::string& Clip, bool loop);
  /// Starts the named clip (none when missing) and arms the end watcher if ReycleOnEnd.
  void PlaySound(const std::string& name);
  void Stop();
  /// Disarms both watchers, stops, and gives the object back to the pools.
  void RecyleSelf();
  void SetMute(bool mute);
  /// Spatial blend 0.2 when true, 0 when false.
  void Set3D(bool trueOrNot);
  /// Spatial blend 0.2; re-parented under `parent` (world placement kept) when given; then
  /// placed at world position `pos`.
  void Set3DPosition(lc::GameObject* parent, const glm::vec3& pos);

  void Awake() override;
  void OnDestroy() override;

  lc::Task CheckIsEnd();
  lc::Task Timer(float time);

 private:
  lc::AudioSource* Source();

  std::vector<std::string> spareNames_;  // names dropped by a shorter list, kept with their storage
};

// AudioSource: a sound emitter on an object: a clip, play and stop, loop, mute, volume, and the
// spatial blend (0 flat, 1 fully positional). Without a sound device the same bookkeeping runs:
// a clip is playing for its length in unscaled time, as sound keeps playing while the game is
// paused.
#pragma once

#include "platform/core/Component.h"

namespace lc {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;  ///< owned by the asset store, which lives for the process
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  float spatialBlend = 0.0f;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  float time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Advances playback bookkeeping by `unscaledDt` seconds (called by the audio system).
  void Advance(float unscaledDt);

 private:
  bool playing_ = false;
  float position_ = 0;
};

}  // namespace lc

// AudioSource: a sound emitter on an object: a clip, play and stop, loop, mute, volume, and the
// spatial blend (0 flat, 1 fully positional). Without a sound device the same bookkeeping runs:
// a clip is playing for its length in unscaled time, as sound keeps playing while the game is
// paused. With a device (AudioSystem), the source also owns a mixer channel while it plays.
#pragma once

#include "platform/core/Component.h"

namespace lc {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;  ///< owned by the asset store, which lives for the process
  bool loop = false;
  bool mute = false;          ///< keeps playing, silently
  float volume = 1.0f;        ///< 0..1
  float spatialBlend = 0.0f;  ///< 0 flat .. 1 panned and attenuated by distance to the listener
  bool playOnAwake = false;

  /// Starts the clip from its beginning (restarts it when playing). Nothing plays without a
  /// clip or while the source is not active and enabled.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  float time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

  /// Advances playback bookkeeping by `unscaledDt` seconds (called by the audio system).
  void Advance(float unscaledDt);

 private:
  friend class AudioSystem;
  bool playing_ = false;
  float position_ = 0;
  int channel_ = -1;  // mixer voice while playing on a device
};

}  // namespace lc

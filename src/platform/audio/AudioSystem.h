// AudioSystem: keeps every enabled audio source's playback going each frame in unscaled time
// and, when a sound device is open, mixes what plays on the master bus (AudioMixer, fed to the
// device through SDL2_mixer): one voice per playing source, its volume, mute and stereo
// placement refreshed every frame from the source's spatial blend and the listener, each clip
// levelled so that no effect stands far above the music. Without a device the bookkeeping
// alone runs, identically; OpenOffline mixes with no device, for a test to hear.
//
// The device opens as the frame after the first sound begins, when the backend has a window (the
// desktop game) or when LANECAT_AUDIO=on; LANECAT_AUDIO=off keeps any run silent. Opening it
// can take a tenth of a second on some machines, and the first sound often comes with a
// scene's first frame, which should not wait for it; what plays by then joins the mix from its
// start. OpenDevice() opens it at once.
// A machine without a sound card falls back to SDL's "dummy" driver and plays on silently.
//
// Only the mixer needs a clip's samples, so only a system with a device makes them: on first
// play, or ahead of it on a worker thread (PrepareClipsInBackground) once the game is showing.
#pragma once

#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/audio/AudioMixer.h"

namespace lc {

class AudioClip;
class AudioListener;
class AudioSource;

/// How loud a source sounds on the device: an overall gain and a left/right balance.
struct AudioGain {
  float gain = 1;  ///< 0..1, volume x distance attenuation; 0 when muted
  float left = 1;  ///< 0..1 balance factors; both 1 when centred
  float right = 1;
};

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kChannels = AudioMixer::kVoices;  ///< sounds at once
  /// The loudness (RMS over the loudest 0.4 s) an effect is brought down to, about that of
  /// the title music's; quieter clips keep their level.
  static constexpr float kEffectLoudness = 0.2f;
  static constexpr float kMinDistance = 5.0f;   ///< metres within which nothing attenuates
  static constexpr float kMaxDistance = 80.0f;  ///< metres beyond which attenuation stops growing

  AudioSystem() = default;
  ~AudioSystem() override;

  int Order() const override { return 40; }
  void BeginFrame() override;
  void LateFrame(float dt, float unscaledDt) override;

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  /// Playback notifications from sources: the mixer starts and halts channels.
  void Started(AudioSource& source);
  void Stopped(AudioSource& source);

  void SetListener(AudioListener& listener);
  void ClearListener(AudioListener& listener);
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  /// Opens the sound device if it is not open (falling back to the dummy driver); true when a
  /// device is open afterwards. Never fatal: on failure the system keeps running silently.
  bool OpenDevice();
  void CloseDevice();
  bool deviceOpen() const { return deviceOpen_; }
  /// Mixes as a device would, without one: the caller takes the sound with MixInto. For tests.
  void OpenOffline();
  /// The next `frames` stereo frames of the master bus (offline mixing only).
  void MixInto(int16_t* out, int frames);
  /// The master bus, for a look at its voices.
  const AudioMixer& mixer() const { return mixer_; }
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy"...); empty without a device.
  const std::string& driver() const { return driver_; }

  /// The gain a source gets, from its volume, mute and spatial blend and where it stands
  /// relative to the listener (none: flat).
  AudioGain GainOf(const AudioSource& source) const;
  /// The mixer voice a playing source sounds on; -1 without a device or a free voice.
  int ChannelOf(const AudioSource& source) const;

  /// Makes the samples of those of `clips` not made yet, in order, on a worker thread of low
  /// priority, so that no sound waits for its clip as it first plays; a clip played meanwhile
  /// is made on the spot or waited for. In the browser, without threads, they are made a slice
  /// at a time between frames, and a clip played before it is made is made first and sounds
  /// once it is. Without a device nothing is made (nothing would read it).
  void PrepareClipsInBackground(const std::vector<const AudioClip*>& clips);
  /// Waits until that worker has finished.
  void WaitForPreparedClips();

  /// What the device was given to play: the number of starts of each clip, by clip name.
  const std::map<std::string, int>& heard() const { return heard_; }
  /// The samples the mixer plays for `clip`; nullptr if it has not played on the device.
  const std::vector<float>* MixedSamples(const AudioClip& clip) const;
  /// The gain `clip` is mixed at (its levelling); 1 for a clip that has not played.
  float LevelOf(const AudioClip& clip) const;
  /// The levelling gain of a clip of these samples: music and other seamless sounds keep
  /// theirs, a loud effect is brought down to kEffectLoudness.
  static float Level(const std::vector<float>& samples, bool seamless);

 private:
  struct Chunk {
    std::vector<float> samples;  // a copy the mixer reads, whatever becomes of the clip
    const float* source = nullptr;  // identity of the clip's data it was made from
    size_t count = 0;
    float level = 1;
  };
  void DecideDevice();
  bool mixing() const { return deviceOpen_ || offline_; }
  const Chunk* ChunkFor(const AudioClip& clip);
  void ApplyGain(AudioSource& source);
  void ReleaseChannel(AudioSource& source);

  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  bool deviceDecided_ = false;
  int64_t openAtFrame_ = -1;  // the frame to open the device in, once decided; -1: none
  bool deviceOpen_ = false;
  bool offline_ = false;
  AudioMixer mixer_;
  std::string driver_;
  std::map<const AudioClip*, Chunk> chunks_;
  AudioSource* channelOwner_[kChannels] = {};
  std::map<std::string, int> heard_;
  std::vector<AudioSource*> waiting_;  // playing, their clips being made between frames
  std::thread preparer_;
  std::atomic<bool> stopPreparing_{false};
};

}  // namespace lc

// AudioMixer: the master bus. Every sound that plays is a voice here (mono samples, a loop flag,
// a left and a right gain); Mix sums them in floating point, takes the bus down by a fixed
// headroom and passes it through a peak limiter, so that however many loud sounds meet, no
// sample reaches full scale and nothing clips. The sound device's thread calls Mix through
// SDL_mixer's music hook; a test may call it as well, with no device at all, to hear what a
// player would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace lc {

class AudioMixer {
 public:
  static constexpr int kVoices = 32;  ///< sounds at once
  /// The bus gain before the limiter: a few sounds at full level sum without reaching it.
  static constexpr float kHeadroom = 0.7f;
  /// The limiter's ceiling, a fraction of full scale (about -1 dBFS).
  static constexpr float kCeiling = 0.89f;
  /// Seconds for the limiter to let a held-down level back up.
  static constexpr float kRelease = 0.25f;

  explicit AudioMixer(int sampleRate = 44100);

  /// Starts `samples` (mono, [-1, 1], kept alive by the caller while it plays) on a free voice,
  /// or on the oldest voice that does not loop when none is free; the voice, or -1 when every
  /// voice holds a loop. `level` scales the clip itself (its levelling against the music).
  int Play(const float* samples, size_t count, bool loop, float level);
  void Stop(int voice);
  void StopAll();
  /// Stops every voice playing these samples (before they go).
  void StopSamples(const float* samples);
  /// Gains of each side, 0..1, volume and placement together.
  void SetGain(int voice, float left, float right);
  bool Playing(int voice) const;
  /// The gains SetGain gave the voice (left, right); 0 for a voice not playing.
  float LeftGain(int voice) const;
  float RightGain(int voice) const;

  /// Mixes the next `frames` stereo frames into `out` (interleaved, 16-bit).
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    const float* samples = nullptr;
    size_t count = 0, at = 0;
    bool loop = false, active = false;
    float level = 1, left = 1, right = 1;
    uint64_t started = 0;
  };
  mutable std::mutex mutex_;  // the device's thread mixes while the game's starts and stops
  Voice voices_[kVoices];
  uint64_t starts_ = 0;
  float envelope_ = 1;  // the limiter's gain
  float releaseStep_;   // per frame, towards 1
};

}  // namespace lc

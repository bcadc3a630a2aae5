// AudioMixer: the master bus. Every sound that plays is a voice here (mono samples, a loop flag,
// a left and a right gain); Mix sums them in floating point at their own level and passes the
// sum through a look-ahead peak limiter, so that however many loud sounds meet, no sample
// reaches full scale and nothing clips, while a sound alone keeps its full loudness. The
// limiter sees each peak a few milliseconds before it plays and lowers the gain smoothly over
// that time (no step, no click), holds it while the peaks last and lets it back up slowly. The
// sound device's thread calls Mix through SDL_mixer's music hook; a test may call it as well, with
// no device at all, to hear what a player would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace lc {

class AudioMixer {
 public:
  static constexpr int kVoices = 32;  ///< sounds at once
  /// The limiter's ceiling, a fraction of full scale (about -1 dBFS).
  static constexpr float kCeiling = 0.89f;
  /// Seconds for the limiter to let a held-down level back up.
  static constexpr float kRelease = 0.25f;
  /// Frames the limiter looks ahead (and the bus is late): 2 ms at 44.1 kHz.
  static constexpr int kLookahead = 88;

  /// What the limiter did since the bus was made.
  struct Stats {
    uint64_t frames = 0;   ///< stereo frames mixed
    uint64_t reduced = 0;  ///< ... of which the limiter held down by more than 0.1 dB
    uint64_t deep = 0;     ///< ... by more than 3 dB
    float deepest = 1;     ///< the lowest gain it applied
  };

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
  Stats stats() const;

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
  // The limiter, per frame: the gain a frame needs, the least of those over the look-ahead
  // (kept as a queue of falling values), that with its slow release, and its average over the
  // look-ahead, applied to the frame that entered kLookahead - 1 frames before.
  struct Need {
    uint64_t frame;
    float gain;
  };
  Need needs_[kLookahead];  // ring: the falling minima of the window, oldest first
  int needHead_ = 0, needCount_ = 0;
  float released_ = 1;      // the window's minimum after the release
  float held_[kLookahead];  // the last kLookahead released gains, for the average
  double heldSum_ = kLookahead;
  float delayL_[kLookahead] = {}, delayR_[kLookahead] = {};  // the bus, kLookahead - 1 late
  int at_ = 0;                                               // ring position of the above
  float releaseStep_;                                        // per frame, towards 1
  Stats stats_;
};

}  // namespace lc

// AudioClip: a sound as samples, made from a small text recipe in assets/Audios/ (<name>.json,
// see AudioSynth.h), so that the repository carries no recorded sound. Mono float samples in
// [-1, 1] at kSampleRate.
//
// A clip's length is known from its recipe at load, but its samples are made only when they are
// first asked for, or ahead of that on a worker thread or between frames
// (AudioSystem::PrepareClipsInBackground): a boot neither renders nor reads back sounds it does
// not play. Asking while a worker is making them waits for that worker; asking while they are
// half made between frames makes the rest. However they are made, they are the same samples.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioSynth.h"

namespace lc {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;
  /// Makes a clip's samples, or gives a reason why it cannot, a slice at a time: each call works
  /// for about `seconds` and returns true once it has finished, with the samples in `out` or the
  /// reason in `error` (it is called again while it returns false, at once when the time is
  /// unlimited). It may run on a worker thread, so it touches nothing of the game's (no log, no
  /// game state).
  using Maker = std::function<bool(double seconds, SynthResult& out, std::string& error)>;
  /// A slice of making: works for about `seconds` and says whether the samples are made.
  using Work = std::function<bool(double seconds)>;

  AudioClip() = default;
  /// A clip of these samples, made already.
  explicit AudioClip(std::vector<float> samples, bool seamless = false);
  /// A clip of `sampleCount` samples that `make` makes when they are first needed.
  AudioClip(size_t sampleCount, bool seamless, Maker make);

  /// Seconds; known before the samples are made.
  float length() const { return float(sampleCount_) / float(kSampleRate); }
  size_t sampleCount() const { return sampleCount_; }
  /// Made to repeat without a seam (music, ambience); a hint, sources still choose to loop.
  bool seamless() const { return seamless_; }

  /// The samples, made now if they have not been (waiting for a worker that is making them).
  /// Empty when they could not be made; the reason is logged once, so this is for the game's
  /// thread. The vector stays as it is for the life of the clip.
  const std::vector<float>& samples() const;
  /// Whether the samples have been made (or tried), without making them.
  bool ready() const;
  /// Largest absolute sample value.
  float Peak() const;

  /// Makes the samples if they have not been made, for a worker thread or, a slice at a time,
  /// for the time frames leave over: the work shares what it needs with the clip, so it may
  /// outlive it. Never logs.
  Work PrepareWork() const;

 private:
  struct Making;
  std::shared_ptr<Making> making_;
  size_t sampleCount_ = 0;
  bool seamless_ = false;
};

}  // namespace lc

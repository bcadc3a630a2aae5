// AudioClip: a sound as samples, made at load from a small text recipe in assets/Audios/
// (<name>.json, see AudioSynth.h), so that the repository carries no recorded sound. Mono
// float samples in [-1, 1] at kSampleRate; `length` is in seconds.
#pragma once

#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;
  /// Seconds; the declared length when the clip has no samples.
  float length() const { return samples.empty() ? length_ : samples.size() / float(kSampleRate); }
  void SetLength(float seconds) { length_ = seconds; }
  /// Largest absolute sample value.
  float Peak() const;

  std::vector<float> samples;
  /// Made to repeat without a seam (music, ambience); a hint, sources still choose to loop.
  bool seamless = false;

 private:
  float length_ = 0;
};

}  // namespace lc

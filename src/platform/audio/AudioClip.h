// AudioClip: a sound as samples, made at load from a small text recipe in assets/Audios/
// (<name>.json), so that the repository carries no recorded sound. Mono float samples at
// kSampleRate; `length` is in seconds.
#pragma once

#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;
  float length() const { return samples.empty() ? length_ : samples.size() / float(kSampleRate); }
  void SetLength(float seconds) { length_ = seconds; }
  std::vector<float> samples;

 private:
  float length_ = 0;
};

}  // namespace lc

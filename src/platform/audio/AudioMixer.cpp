#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace lc {

AudioMixer::AudioMixer(int sampleRate)
    : releaseStep_(1.0f - std::exp(-1.0f / (kRelease * float(sampleRate)))) {}

int AudioMixer::Play(const float* samples, size_t count, bool loop, float level) {
  if (!samples || count == 0) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  int pick = -1;
  for (int v = 0; v < kVoices && pick < 0; ++v)
    if (!voices_[v].active) pick = v;
  if (pick < 0)  // every voice busy: the oldest one-shot makes way
    for (int v = 0; v < kVoices; ++v)
      if (!voices_[v].loop && (pick < 0 || voices_[v].started < voices_[pick].started)) pick = v;
  if (pick < 0) return -1;
  Voice& voice = voices_[pick];
  voice = Voice{samples, count, 0, loop, true, level, 1, 1, ++starts_};
  return pick;
}

void AudioMixer::Stop(int voice) {
  if (voice < 0 || voice >= kVoices) return;
  std::lock_guard<std::mutex> lock(mutex_);
  voices_[voice].active = false;
}

void AudioMixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) v.active = false;
}

void AudioMixer::StopSamples(const float* samples) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.samples == samples) v.active = false;
}

void AudioMixer::SetGain(int voice, float left, float right) {
  if (voice < 0 || voice >= kVoices) return;
  std::lock_guard<std::mutex> lock(mutex_);
  voices_[voice].left = std::clamp(left, 0.0f, 1.0f);
  voices_[voice].right = std::clamp(right, 0.0f, 1.0f);
}

bool AudioMixer::Playing(int voice) const {
  if (voice < 0 || voice >= kVoices) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_[voice].active;
}

float AudioMixer::LeftGain(int voice) const {
  if (voice < 0 || voice >= kVoices) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_[voice].active ? voices_[voice].left : 0;
}

float AudioMixer::RightGain(int voice) const {
  if (voice < 0 || voice >= kVoices) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_[voice].active ? voices_[voice].right : 0;
}

void AudioMixer::Mix(int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int f = 0; f < frames; ++f) {
    float l = 0, r = 0;
    for (Voice& v : voices_) {
      if (!v.active) continue;
      const float s = v.samples[v.at] * v.level;
      l += s * v.left;
      r += s * v.right;
      if (++v.at >= v.count) {
        v.at = 0;
        if (!v.loop) v.active = false;
      }
    }
    l *= kHeadroom;
    r *= kHeadroom;
    // The limiter: a peak above the ceiling takes the gain down at once (so no sample ever
    // passes it), and the gain comes back up smoothly once the peaks have gone.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float limit = peak > kCeiling ? kCeiling / peak : 1.0f;
    envelope_ = std::min(limit, envelope_ + (1.0f - envelope_) * releaseStep_);
    out[2 * f] = int16_t(std::lround(std::clamp(l * envelope_, -kCeiling, kCeiling) * 32767.0f));
    out[2 * f + 1] =
        int16_t(std::lround(std::clamp(r * envelope_, -kCeiling, kCeiling) * 32767.0f));
  }
}

}  // namespace lc

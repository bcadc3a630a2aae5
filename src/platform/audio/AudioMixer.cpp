#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace lc {

AudioMixer::AudioMixer(int sampleRate)
    : releaseStep_(1.0f - std::exp(-1.0f / (kRelease * float(sampleRate)))) {
  std::fill(std::begin(held_), std::end(held_), 1.0f);
}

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
    // The gain this frame needs to stay under the ceiling, and the least gain any frame of
    // the look-ahead needs (the queue keeps only values that can still be that least).
    const uint64_t now = stats_.frames++;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    while (needCount_ > 0 && needs_[(needHead_ + needCount_ - 1) % kLookahead].gain >= need)
      --needCount_;
    needs_[(needHead_ + needCount_++) % kLookahead] = {now, need};
    if (needs_[needHead_].frame + kLookahead <= now) {
      needHead_ = (needHead_ + 1) % kLookahead;
      --needCount_;
    }
    const float least = needs_[needHead_].gain;
    // Down at once to what the window needs, back up slowly; then averaged over the window,
    // so the gain glides down before a peak instead of stepping. Each value averaged is at
    // most what the delayed frame needs, so the average is too.
    released_ = std::min(least, released_ + (1.0f - released_) * releaseStep_);
    heldSum_ += double(released_) - double(held_[at_]);
    held_[at_] = released_;
    const float gain = std::min(1.0f, float(heldSum_ / kLookahead));
    // The frame that entered kLookahead - 1 frames ago leaves now, at that gain.
    const int oldest = (at_ + 1) % kLookahead;
    const float outL = delayL_[oldest] * gain, outR = delayR_[oldest] * gain;
    delayL_[at_] = l;
    delayR_[at_] = r;
    at_ = oldest;
    if (gain < 0.9886f) ++stats_.reduced;  // -0.1 dB
    if (gain < 0.7079f) ++stats_.deep;     // -3 dB
    stats_.deepest = std::min(stats_.deepest, gain);
    out[2 * f] = int16_t(std::lround(std::clamp(outL, -kCeiling, kCeiling) * 32767.0f));
    out[2 * f + 1] = int16_t(std::lround(std::clamp(outR, -kCeiling, kCeiling) * 32767.0f));
  }
}

AudioMixer::Stats AudioMixer::stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

}  // namespace lc

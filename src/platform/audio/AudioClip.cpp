#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/core/Log.h"

namespace lc {

// What a clip and the workers making it share. `samples` and `error` are written once, when the
// making finishes under `lock`; everyone reads them only after `done`.
struct AudioClip::Making {
  std::mutex lock;
  Maker make;
  SynthResult partial;
  size_t expected = 0;
  std::vector<float> samples;
  std::string error;
  std::atomic<bool> done{false};
  bool reported = false;  // the game's thread only

  bool Step(double seconds) {
    if (done.load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> hold(lock);
    if (done.load(std::memory_order_relaxed)) return true;
    bool finished = true;
    try {
      do {
        finished = make(seconds, partial, error);
      } while (!finished && std::isinf(seconds));
    } catch (const std::exception& e) {
      error = e.what();  // never thrown at a worker's top, where it would end the process
      finished = true;
    }
    if (!finished) return false;
    if (!error.empty()) {
      partial.samples.clear();
    } else if (partial.samples.size() != expected) {
      // The length was promised at load; a clip of another length would break that promise.
      error = "made " + std::to_string(partial.samples.size()) + " samples instead of " +
              std::to_string(expected);
      partial.samples.clear();
    }
    samples = std::move(partial.samples);
    partial = {};
    make = nullptr;  // frees what the maker held (the recipe)
    done.store(true, std::memory_order_release);
    return true;
  }
};

AudioClip::AudioClip(std::vector<float> samples, bool seamless)
    : making_(std::make_shared<Making>()), sampleCount_(samples.size()), seamless_(seamless) {
  making_->samples = std::move(samples);
  making_->expected = sampleCount_;
  making_->done.store(true);
}

AudioClip::AudioClip(size_t sampleCount, bool seamless, Maker make)
    : making_(std::make_shared<Making>()), sampleCount_(sampleCount), seamless_(seamless) {
  making_->make = std::move(make);
  making_->expected = sampleCount;
}

const std::vector<float>& AudioClip::samples() const {
  static const std::vector<float> kNone;
  if (!making_) return kNone;
  making_->Step(std::numeric_limits<double>::infinity());
  if (!making_->error.empty() && !making_->reported) {
    making_->reported = true;
    Log::Error(label() + "/" + name() + ".json: " + making_->error);
  }
  return making_->samples;
}

bool AudioClip::ready() const {
  return !making_ || making_->done.load(std::memory_order_acquire);
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

AudioClip::Work AudioClip::PrepareWork() const {
  return [making = making_](double seconds) { return !making || making->Step(seconds); };
}

}  // namespace lc

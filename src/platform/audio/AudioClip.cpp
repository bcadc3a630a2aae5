#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/core/Log.h"

namespace lc {

// What a clip and the workers making it share. `samples` and `error` are written once, inside
// the once-call; everyone reads them only after it.
struct AudioClip::Making {
  std::once_flag once;
  Maker make;
  size_t expected = 0;
  std::vector<float> samples;
  std::string error;
  std::atomic<bool> done{false};
  bool reported = false;  // the game's thread only

  void Run() {
    std::call_once(once, [this] {
      SynthResult result;
      bool made = false;
      try {
        made = make(result, error);
      } catch (const std::exception& e) {
        error = e.what();  // never thrown at a worker's top, where it would end the process
      }
      if (!made) {
        result.samples.clear();
      } else if (result.samples.size() != expected) {
        // The length was promised at load; a clip of another length would break that promise.
        error = "made " + std::to_string(result.samples.size()) + " samples instead of " +
                std::to_string(expected);
        result.samples.clear();
      }
      samples = std::move(result.samples);
      make = nullptr;  // frees what the maker held (the recipe)
      done.store(true, std::memory_order_release);
    });
  }
};

AudioClip::AudioClip(std::vector<float> samples, bool seamless)
    : making_(std::make_shared<Making>()), sampleCount_(samples.size()), seamless_(seamless) {
  making_->samples = std::move(samples);
  making_->expected = sampleCount_;
  std::call_once(making_->once, [this] { making_->done.store(true); });
}

AudioClip::AudioClip(size_t sampleCount, bool seamless, Maker make)
    : making_(std::make_shared<Making>()), sampleCount_(sampleCount), seamless_(seamless) {
  making_->make = std::move(make);
  making_->expected = sampleCount;
}

const std::vector<float>& AudioClip::samples() const {
  static const std::vector<float> kNone;
  if (!making_) return kNone;
  making_->Run();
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

std::function<void()> AudioClip::PrepareWork() const {
  return [making = making_] {
    if (making) making->Run();
  };
}

}  // namespace lc

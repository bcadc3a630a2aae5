// Loads assets/Audios/<name>.json: the recipe is synthesised into the clip's samples at load.
#include <algorithm>
#include <cmath>

#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/ClipCache.h"
#include "platform/core/Files.h"

namespace lc {

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

namespace {
std::unique_ptr<Asset> LoadAudioRecipe(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return nullptr;
  // Rendering a recipe is most of a boot; a clip rendered at an earlier start is read back.
  const uint64_t key = ClipCache::Key(text);
  SynthResult result;
  if (!ClipCache::Read(key, result)) {
    json j;
    if (!ReadJsonFile(path, j, error)) return nullptr;
    if (!Synthesize(j, result, error)) {
      error = path + ": " + error;
      return nullptr;
    }
    ClipCache::Write(key, result);  // a clip not kept is only made again next time
  }
  auto clip = std::make_unique<AudioClip>();
  clip->samples = std::move(result.samples);
  clip->seamless = result.seamless;
  return clip;
}
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Audios", ".json", LoadAudioRecipe);
  return true;
}();
}  // namespace
}  // namespace lc

// Loads assets/Audios/<name>.json: the recipe is read and checked at load, which gives the
// clip's length; its samples are rendered (or read back from the clip cache) when first needed.
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/ClipCache.h"
#include "platform/core/Files.h"

namespace lc {

namespace {
std::unique_ptr<Asset> LoadAudioRecipe(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return nullptr;
  auto recipe = std::make_shared<json>();
  RecipeShape shape;
  if (!ParseJson(text, *recipe, error) || !CheckRecipe(*recipe, shape, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  // Rendering a recipe is most of a boot's work; a clip rendered at an earlier start is read
  // back. The entry's place is found here, on the game's thread: the maker may run on a worker.
  const std::string entry = ClipCache::EntryPath(ClipCache::Key(text));
  const size_t count = shape.sampleCount;
  AudioClip::Maker make = [recipe, entry, count, synthesis = std::shared_ptr<Synthesis>(),
                           rendered = false](double seconds, SynthResult& out,
                                             std::string& why) mutable {
    if (!synthesis) {
      if (ClipCache::Read(entry, out) && out.samples.size() == count) return true;
      synthesis = std::make_shared<Synthesis>(*recipe);
    }
    if (!rendered) {
      rendered = synthesis->Step(seconds);
      return false;  // the entry is written in a slice of its own
    }
    if (synthesis->Take(out, why))
      ClipCache::Write(entry, out);  // a clip not kept is only made again next time
    return true;
  };
  return std::make_unique<AudioClip>(count, shape.seamless, std::move(make));
}
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Audios", ".json", LoadAudioRecipe);
  return true;
}();
}  // namespace
}  // namespace lc

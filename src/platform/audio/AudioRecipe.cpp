// Reads assets/Audios/<name>.json. Until the synthesiser lands this keeps only the declared
// length, which is all the headless bookkeeping needs.
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Files.h"

namespace lc {
namespace {
std::unique_ptr<Asset> LoadAudioRecipe(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return nullptr;
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = path + ": not JSON";
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->SetLength(j.value("length", 0.5f));
  return clip;
}
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Audios", ".json", LoadAudioRecipe);
  return true;
}();
}  // namespace
}  // namespace lc

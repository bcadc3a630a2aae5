/*
 * Connects images to the asset store: it registers a loader for JSON sprite recipes, looks up an
 * Image's sprite by name when it awakes, and lists the Image and Text fields that a scene may set.
 */
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Files.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace lc {

void Image::Awake() {
  // A sprite already assigned wins over the name.
  if (!sprite && !spriteName.empty()) sprite = AssetStore::Get().Find<Sprite>("Sprites", spriteName);
}

namespace {
std::unique_ptr<Asset> LoadSpriteRecipe(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return nullptr;
  auto sprite = std::make_unique<Sprite>();
  // With exceptions turned off, bad JSON gives a discarded value, tested next, instead of a throw.
  sprite->recipe = json::parse(text, nullptr, false);
  if (sprite->recipe.is_discarded()) {
    error = path + ": not JSON";
    return nullptr;
  }
  // Missing sizes default to 64, so {"width": 128} gives 128 by 64. Only the recipe and size are
  // set here, no pixels.
  sprite->width = sprite->recipe.value("width", 64);
  sprite->height = sprite->recipe.value("height", 64);
  return sprite;
}
// Exists for its initializer, which registers the loader during static initialization.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Sprites", ".json", LoadSpriteRecipe);
  return true;
}();
}  // namespace

}  // namespace lc

// "sprite" fills spriteName, not the pointer, so it has to be set before Awake does the lookup.
LC_REGISTER_COMPONENT(lc::Image, "Image",
                      .Field("sprite", &lc::Image::spriteName)
                      .Field("color", &lc::Image::color)
                      .Field("filled", &lc::Image::filled)
                      .Field("fillMethod", &lc::Image::fillMethod)
                      .Field("fillAmount", &lc::Image::fillAmount)
                      .Field("preserveAspect", &lc::Image::preserveAspect)
                      .Field("raycastTarget", &lc::Image::raycastTarget))
LC_REGISTER_COMPONENT(lc::Text, "Text",
                      .Field("text", &lc::Text::text)
                      .Field("fontSize", &lc::Text::fontSize)
                      .Field("color", &lc::Text::color)
                      .Field("alignment", &lc::Text::alignment)
                      .Field("wrap", &lc::Text::wrap)
                      .Field("richText", &lc::Text::richText))

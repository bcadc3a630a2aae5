/*
 * Resolves the sprite's name when the component wakes, and keeps the component registered with the
 * render system while it is enabled.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"

namespace lc {

void SpriteRenderer::Awake() {
  // A sprite already assigned wins over the name, and an empty name leaves the pointer null.
  if (!sprite && !spriteName.empty())
    sprite = AssetStore::Get().Find<Sprite>("Sprites", spriteName);
}
void SpriteRenderer::OnEnable() { Engine::Get().System<RenderSystem>().Register(*this); }
void SpriteRenderer::OnDisable() {
  if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace lc

// The "sprite" key fills `spriteName`, not the pointer, so it must be set before Awake looks it
// up.
LC_REGISTER_COMPONENT(lc::SpriteRenderer, "SpriteRenderer",
                      .Field("sprite", &lc::SpriteRenderer::spriteName)
                          .Field("color", &lc::SpriteRenderer::color)
                          .Field("size", &lc::SpriteRenderer::size)
                          .Field("pivot", &lc::SpriteRenderer::pivot)
                          .Field("billboard", &lc::SpriteRenderer::billboard)
                          .Field("flipX", &lc::SpriteRenderer::flipX))

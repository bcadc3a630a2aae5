/*
 * Finds the model a renderer draws and keeps the renderer listed with the RenderSystem between
 * OnEnable and OnDisable.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSystem.h"

namespace lc {

Model* MeshRenderer::ResolvedModel() {
  if (explicit_) return explicit_;
  // A failed lookup is cached like a found one: a name with no model yields nullptr without
  // another search until `model` changes.
  if (!resolvedOnce_ || resolvedName_ != model) {
    resolvedOnce_ = true;
    resolvedName_ = model;
    resolved_ = model.empty() ? nullptr : Model::Find(model);
  }
  return resolved_;
}

void MeshRenderer::OnEnable() { Engine::Get().System<RenderSystem>().Register(*this); }
void MeshRenderer::OnDisable() {
  if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace lc

// A model given through SetModel is not among these fields; only the name is exposed here.
LC_REGISTER_COMPONENT(lc::MeshRenderer, "MeshRenderer",
                      .Field("model", &lc::MeshRenderer::model)
                          .Field("tint", &lc::MeshRenderer::tint)
                          .Field("useColorOverride", &lc::MeshRenderer::useColorOverride)
                          .Field("colorOverride", &lc::MeshRenderer::colorOverride)
                          .Field("castShadow", &lc::MeshRenderer::castShadow))

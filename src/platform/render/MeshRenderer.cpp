#include "platform/render/MeshRenderer.h"

#include "platform/assets/ComponentRegistry.h"

LC_REGISTER_COMPONENT(lc::MeshRenderer, "MeshRenderer",
                      .Field("model", &lc::MeshRenderer::model)
                      .Field("tint", &lc::MeshRenderer::tint)
                      .Field("useColorOverride", &lc::MeshRenderer::useColorOverride)
                      .Field("colorOverride", &lc::MeshRenderer::colorOverride)
                      .Field("castShadow", &lc::MeshRenderer::castShadow))

// The template loader: any text is a template or an error naming the field, and a template
// that loads can be copied into a running (headless) engine over the shipped assets, with its
// nested templates, fields and references, and taken down again.
#include "FuzzSupport.h"
#include "platform/app/Engine.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  lc::EngineConfig config;
  config.assetRoot = LANECAT_ASSET_DIR;
  std::string error;
  lc::fuzz::Require(lc::Engine::Get().Init(nullptr, config, error), "the engine starts", error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::json doc;
  if (!lc::fuzz::Document(data, size, doc)) return 0;
  std::string error;
  auto t = lc::ObjectTemplate::FromJson(doc, "Templates/Fuzz.json", error);
  if (!t) {
    lc::fuzz::Require(error.rfind("Templates/Fuzz.json: ", 0) == 0,
                      "a refused template names its file", error);
    return 0;
  }
  lc::GameObject& copy = t->Instantiate();
  lc::GameObject::Destroy(copy);
  lc::World::Get().FlushDestroyed();
  return 0;
}

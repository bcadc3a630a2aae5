/*
 * Holds at most one requested scene load and carries it out when the frame loop asks. The scene
 * file is parsed in full before any open scene is touched, so a failed load leaves them as they
 * were. On success the old scenes are replaced, the objects built and their references resolved,
 * and only then are hooks, the completion and the listeners run.
 */
#include "platform/assets/SceneManager.h"

#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/World.h"

namespace lc {

SceneManager& SceneManager::Get() {
  static SceneManager manager;
  return manager;
}

void SceneManager::LoadSceneAsync(const std::string& key, Completion onComplete) {
  // A second request before the next ProcessPending replaces the first, whose completion is then
  // never called.
  pending_ = Request{key, std::move(onComplete)};
}

const std::string& SceneManager::ActiveSceneName() const {
  return World::Get().activeScene().name();
}

void SceneManager::ProcessPending() {
  if (!pending_) return;
  Request request = std::move(*pending_);
  // Cleared before any callback runs, so a load requested from one is kept for a later call.
  pending_.reset();

  auto* asset = AssetStore::Get().Find<JsonAsset>("Scenes", request.key);
  std::vector<TemplateNode> nodes;
  std::string error;
  if (!asset) {
    error = "no scene named " + request.key;
  } else {
    ParseSceneNodes(asset->document, "Scenes/" + request.key + ".json", nodes, error);
  }
  if (!error.empty()) {
    if (request.onComplete) request.onComplete(false, nullptr, error);
    return;
  }

  World& world = World::Get();
  std::vector<Scene*> old;
  // Collected before CreateScene, so the new scene is not among those unloaded.
  for (auto& s : world.scenes()) old.push_back(s.get());
  Scene& scene = world.CreateScene(request.key);
  world.SetActiveScene(scene);
  for (Scene* s : old) world.UnloadScene(*s);
  for (auto& listener : loadingListeners_) listener(request.key);

  LoadContext ctx(nullptr);
  ctx.SetWhere("Scenes/" + request.key + ".json");
  std::vector<GameObject*> roots;
  for (const TemplateNode& node : nodes) {
    GameObject& root = BuildNode(node, nullptr, ctx, true);
    roots.push_back(&root);
    ctx.AddSceneRoot(&root);
  }
  ctx.RunFixups();
  // Wake the scene in file order, as the objects were laid out.
  for (GameObject* root : roots)
    if (Object::Find(root->Id())) root->EndConstruction();
  if (request.onComplete) request.onComplete(true, &scene, {});
  for (size_t i = 0; i < loadedListeners_.size(); ++i)
    if (loadedListeners_[i]) loadedListeners_[i](scene);
}

}  // namespace lc

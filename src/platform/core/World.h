// World: every scene and object of the running game, and the bookkeeping of the lifecycle: the
// list of live components that get Update and FixedUpdate, and the queue of objects to destroy
// at the end of the frame. One per process; the engine drives it once per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace lc {

class Component;
class GameObject;

class World {
 public:
  static World& Get();

  /// The scene of objects kept across loads. Always exists.
  Scene& persistentScene() { return *persistent_; }
  /// Where new root objects go. Never null: before any load it is an empty "Untitled" scene.
  Scene& activeScene() { return *active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& CreateScene(const std::string& name);
  /// Destroys the scene's objects at once (OnDisable, OnDestroy) and drops the scene.
  void UnloadScene(Scene& scene);
  /// Unloads every scene but the persistent one, then destroys the persistent objects too.
  void Reset();

  void RunFixedUpdates();
  void RunUpdates();
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);
  /// Destroys everything queued this frame.
  void FlushDestroyed();

  /// Every component of type T on objects of loaded scenes (persistent ones included),
  /// in hierarchy order.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

 private:
  friend class Component;
  friend class GameObject;
  World();
  void AddLive(Component& c);
  void RemoveLive(Component& c);

  std::unique_ptr<Scene> persistentOwned_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<Component*> live_;
  size_t liveHoles_ = 0;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> destroyComponentQueue_;
};

}  // namespace lc

#include "platform/core/GameObject.h"

namespace lc {
template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (auto& scene : scenes_)
    for (auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
  for (auto& root : persistent_->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}
}  // namespace lc

/*
 * Owns the scenes and drives the lifecycle of what lives in them. The frame loops walk live_ by
 * index, and removing a component leaves a null hole instead of shifting its neighbours, so hooks
 * may enable or disable components in mid-pass. Destruction is queued by id and carried out by
 * FlushDestroyed, which also closes the holes, so it belongs between passes and not inside a hook
 * called from RunUpdates or RunFixedUpdates.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace lc {

World& World::Get() {
  static World world;
  return world;
}

World::World() {
  persistentOwned_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_ = persistentOwned_.get();
  active_ = &CreateScene("Untitled");
}

Scene& World::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  return *scenes_.back();
}

void World::UnloadScene(Scene& scene) {
  scene.loaded_ = false;
  for (auto& root : scene.roots_) root->MarkDestroying();
  for (auto& root : scene.roots_) root->RunDestroyHooks();
  // Hooks may have created or moved objects; destroy whatever the scene still holds.
  std::vector<std::unique_ptr<GameObject>> roots;
  // The swap empties the scene first, so destructors run on a list the scene no longer holds.
  roots.swap(scene.roots_);
  roots.clear();
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  std::unique_ptr<Scene> owned;
  if (it != scenes_.end()) {
    owned = std::move(*it);
    scenes_.erase(it);
  }
  if (active_ == &scene) active_ = scenes_.empty() ? &CreateScene("Untitled") : scenes_.back().get();
}

void World::Reset() {
  // Unloading the last scene while it is active makes UnloadScene add an empty "Untitled" one,
  // which ends the loop: A and B, then B, then Untitled.
  while (!(scenes_.size() == 1 && scenes_[0]->roots().empty() && scenes_[0]->name() == "Untitled"))
    UnloadScene(*scenes_.front());
  for (auto& root : persistent_->roots_) root->MarkDestroying();
  for (auto& root : persistent_->roots_) root->RunDestroyHooks();
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.swap(persistent_->roots_);
  roots.clear();
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  live_.clear();
  liveHoles_ = 0;
}

void World::AddLive(Component& c) {
  // Most components (volumes, renderers, transforms) have no per-frame hooks: the frame loops
  // need not visit them.
  if (!c.framed_) {
    c.updateSlot_ = -1;
    return;
  }
  c.updateSlot_ = static_cast<int>(live_.size());
  live_.push_back(&c);
}

void World::RemoveLive(Component& c) {
  if (c.updateSlot_ >= 0 && c.updateSlot_ < static_cast<int>(live_.size()) &&
      live_[c.updateSlot_] == &c) {
    live_[c.updateSlot_] = nullptr;
    ++liveHoles_;
  }
  c.updateSlot_ = -1;
}

void World::RunFixedUpdates() {
  // Read once, so components added by a hook lie past n. One that has not had its Start yet gets
  // no FixedUpdate.
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && c->started_ && !c->destroying_) c->FixedUpdate();
}

void World::RunUpdates() {
  size_t n = live_.size();  // components enabled during this pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (!c || c->destroying_) continue;  // destroyed objects get no more frames
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Compares the pointer without following it, since the component may be gone.
      if (live_[i] != c) continue;  // Start disabled or destroyed it
    }
    c->Update();
  }
}

// Ids rather than pointers: an object queued twice, or gone before the flush, is simply not found.
void World::QueueDestroy(GameObject& object) { destroyQueue_.push_back(object.Id()); }
void World::QueueDestroy(Component& component) {
  destroyComponentQueue_.push_back(component.Id());
}

void World::FlushDestroyed() {
  // Destroying may queue more (OnDestroy destroying others): loop until quiet.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<ObjectId> components;
    // Hooks queue into the emptied member while this batch is walked; the outer loop takes theirs
    // next.
    components.swap(destroyComponentQueue_);
    for (ObjectId id : components) {
      auto* c = static_cast<Component*>(Object::Find(id));
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (c->live_) {
        c->live_ = false;
        RemoveLive(*c);
        c->OnDisable();
      }
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<ObjectId> objects;
    objects.swap(destroyQueue_);
    for (ObjectId id : objects) {
      auto* o = static_cast<GameObject*>(Object::Find(id));
      if (!o) continue;  // went with a destroyed parent
      o->RunDestroyHooks();
      std::unique_ptr<GameObject> owned = o->Detach();
      owned.reset();
    }
  }
  // Compacts only when holes exceed both 64 and a quarter of the list: 65 holes in 259 slots
  // qualify (260 > 259), in 260 slots they do not. Order is kept and the slot numbers are
  // rewritten to match.
  if (liveHoles_ > 64 && liveHoles_ * 4 > live_.size()) {
    size_t k = 0;
    for (Component* c : live_)
      if (c) {
        c->updateSlot_ = static_cast<int>(k);
        live_[k++] = c;
      }
    live_.resize(k);
    liveHoles_ = 0;
  }
}

}  // namespace lc

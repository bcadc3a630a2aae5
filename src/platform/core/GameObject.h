// GameObject: a node of a scene, with a name, a tag, a layer, its own active flag, a parent and
// ordered children, and the components that give it behaviour. An object is owned by its parent
// (or, at the root, by its scene); destruction is deferred to the end of the frame. Objects are
// made by the engine: `GameObject::Create`, a template's instantiation, or a scene load.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace lc {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  /// Makes an empty, active object under `parent`, or at the root of the active scene.
  static GameObject& Create(const std::string& name, GameObject* parent = nullptr);
  /// Marks the object (and its subtree) for destruction at the end of this frame.
  static void Destroy(GameObject& object);
  static void Destroy(Component& component);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Layer index (0..31); names come from the layer settings.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// True once Destroy has been called; the object still exists until the frame ends.
  bool IsDestroying() const { return destroying_; }

  Transform& transform() const { return *transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Makes room for `n` children, for parents that take many objects in and out while playing.
  void ReserveChildren(size_t n) { children_.reserve(n); }
  Scene* scene() const { return scene_; }
  /// Moves a root object into the scene that survives every scene load.
  void DontDestroyOnLoad();

  /// Re-parents; `worldPositionStays` keeps the world placement. nullptr makes it a root of
  /// its current scene.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Full path from the root, names joined by '/'.
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    T::NoteHooks(ref);  // (T is a component; the name is looked up when T is known)
    Attach(std::move(owned));
    return ref;
  }
  /// Adds an already constructed component (the registry's factories use this).
  Component& Attach(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  /// Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// This object first, then up the parents.
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  explicit GameObject(const std::string& name);
  static std::unique_ptr<GameObject> Make(const std::string& name);

  void RefreshActive(bool parentActive);
  void MarkDestroying();
  void RunDestroyHooks();
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<GameObject> Detach();
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool constructing_ = false;  // built from a template: no hooks until its fields are set
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

 public:
  // Used by template instantiation: build a subtree with no lifecycle hooks, then release it.
  void BeginConstruction();
  void EndConstruction();
};

}  // namespace lc

#include "platform/core/Component.h"

namespace lc {
template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}
template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}
}  // namespace lc

/*
 * Keeps the object tree and runs component hooks as parts of it turn active or inactive. An object
 * in the tree is owned by one list, its parent's children_ or its scene's roots_, and a change of
 * parent or scene takes it out with Detach before storing it in the new list. Create, SetActive,
 * SetParent and the construction pair end in RefreshActive, which compares the wanted state with
 * activeInHierarchy_ and calls Awake, OnEnable or OnDisable. Destroy only marks and queues;
 * RunDestroyHooks makes the last calls.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace lc {

namespace {
// The least capacity a full child list grows to; beyond it the capacity doubles, 16 to 32 to 64.
constexpr size_t kFirstChildCapacity = 16;
}  // namespace

GameObject::GameObject(const std::string& name) : name_(name) {
  // The Transform goes in directly rather than through Attach, so it is the first component and
  // its Awake waits for the first RefreshActive.
  auto t = std::make_unique<Transform>();
  Component::NoteHooks(*t);
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

std::unique_ptr<GameObject> GameObject::Make(const std::string& name) {
  return std::unique_ptr<GameObject>(new GameObject(name));
}

GameObject::~GameObject() {
  // Children first, then our components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(const std::string& name, GameObject* parent) {
  auto owned = Make(name);
  GameObject& obj = *owned;
  if (parent) {
    parent->AdoptChild(std::move(owned));
  } else {
    Scene& scene = World::Get().activeScene();
    obj.scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
  }
  obj.RefreshActive(parent ? parent->activeInHierarchy_ : true);
  return obj;
}

void GameObject::Destroy(GameObject& object) {
  if (object.destroying_) return;
  object.MarkDestroying();
  World::Get().QueueDestroy(object);
}

void GameObject::Destroy(Component& component) {
  // The Transform cannot be destroyed alone, since transform_ points at it for the object's whole
  // life.
  if (component.destroying_ || &component == component.owner_->transform_) return;
  component.destroying_ = true;
  World::Get().QueueDestroy(component);
}

void GameObject::MarkDestroying() {
  destroying_ = true;
  // Marking the whole subtree at once hides its components from GetComponent and keeps
  // RefreshActive from waking it, though only the top object is queued.
  for (auto& c : components_) c->destroying_ = true;
  for (auto& child : children_) child->MarkDestroying();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::BeginConstruction() {
  // While this is set the object counts as inactive, and so do children added below it, so their
  // hooks wait for EndConstruction.
  constructing_ = true;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::EndConstruction() {
  constructing_ = false;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes active-in-hierarchy for this subtree and runs the hooks of every component whose
// liveness changes. Components are visited in order on each object, parents before children.
void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !constructing_ && !destroying_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // An object that stays active is still walked, to pick up components not yet awake or live; its
  // children are then left alone.
  if (changed || now) {
    World& world = World::Get();
    // By index, since a hook may add a component and make the vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (now) {
        if (!c.awoken_) {
          c.awoken_ = true;
          c.Awake();
          if (!activeInHierarchy_) return;  // Awake deactivated us: the rest waits
        }
        if (c.enabled_ && !c.live_ && !c.destroying_) {
          c.live_ = true;
          world.AddLive(c);
          c.OnEnable();
          if (!activeInHierarchy_) return;
        }
      } else if (c.live_) {
        c.live_ = false;
        world.RemoveLive(c);
        c.OnDisable();
      }
    }
  }
  if (!changed) return;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::RunDestroyHooks() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyHooks();
  World& world = World::Get();
  // Every live component gets OnDisable before the first OnDestroy on this object; clearing live_
  // and awoken_ keeps a second call from repeating the hooks.
  for (auto& c : components_) {
    if (c->live_) {
      c->live_ = false;
      world.RemoveLive(*c);
      c->OnDisable();
    }
  }
  activeInHierarchy_ = false;
  for (auto& c : components_)
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Hands ownership to the caller, who must store it or the object dies; null means it was in no
// list. scene_ stays as it was.
std::unique_ptr<GameObject> GameObject::Detach() {
  std::vector<std::unique_ptr<GameObject>>* list =
      parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  std::unique_ptr<GameObject> self;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it != list->end()) {
      self = std::move(*it);
      list->erase(it);
    }
  }
  parent_ = nullptr;
  return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  child->SetSceneRecursive(scene_);
  // Parents that take children in and out while playing (lanes lending trees and stones) would
  // otherwise grow their list a step at a time, each step a new allocation mid-run.
  if (children_.size() == children_.capacity())
    children_.reserve(std::max<size_t>(kFirstChildCapacity, children_.capacity() * 2));
  if (index < 0 || index > static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is read before the move, because it depends on the parent chain about to
  // change.
  glm::vec3 pos = transform_->position();
  glm::quat rot = transform_->rotation();
  glm::vec3 scale = transform_->lossyScale();
  Scene* scene = scene_;
  std::unique_ptr<GameObject> self = Detach();
  if (!self) return;
  if (parent) {
    parent->AdoptChild(std::move(self));
  } else {
    scene_ = scene ? scene : &World::Get().activeScene();
    scene_->roots_.push_back(std::move(self));
  }
  transform_->Touch();  // a new chain of parents: cached world poses below here are stale
  if (worldPositionStays) {
    transform_->SetPosition(pos);
    transform_->SetRotation(rot);
    glm::vec3 parentScale = parent ? parent->transform_->lossyScale() : glm::vec3(1);
    // Worked out per axis: a world scale of 2 under a parent scale of 4 gives a local 0.5. The
    // floor avoids dividing by a parent scale of zero.
    transform_->SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  // Comes last, so the hooks see the new parent and placement.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::DontDestroyOnLoad() {
  if (parent_) return;  // only roots can be kept, as in any engine of this kind
  Scene& keep = World::Get().persistentScene();
  if (scene_ == &keep) return;
  std::unique_ptr<GameObject> self = Detach();
  // Must follow Detach, which finds a root's owning list through scene_.
  SetSceneRecursive(&keep);
  keep.roots_.push_back(std::move(self));
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = GetSiblingIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto self = std::move(list[current]);
  list.erase(list.begin() + current);
  // index is the final place: in A B C D, moving A to 2 first leaves B C D, then gives B C A D.
  list.insert(list.begin() + index, std::move(self));
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    c.awoken_ = true;
    c.Awake();
    // Tested afresh, as Awake may have deactivated the object, or switched the component off and
    // on and so made it live already.
    if (activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroying_) {
      c.live_ = true;
      World::Get().AddLive(c);
      c.OnEnable();
    }
  }
  return c;
}

}  // namespace lc

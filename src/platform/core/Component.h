// Component: a piece of behaviour attached to a scene object. The engine calls its hooks in one
// order for every component:
//   created -> Awake (once, at the first activation) -> OnEnable (each activation)
//   -> Start (once, before its first Update) -> per frame Update, per fixed step FixedUpdate
//   -> OnDisable (each deactivation) -> OnDestroy (once, if it was awoken).
// Physics delivers OnTrigger*/OnCollisionEnter after each physics step, never during it, so a
// callback may deactivate or destroy freely. Components are owned by their object; keep a
// Ref<T> across frames, never a raw pointer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace lc {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// The tags of the other side's object that the trigger hooks of class `Owner` react to. A
/// class whose trigger rules read only these declares them as a static `kTriggerTags`
/// (`static constexpr lc::TriggerTags<Door, 1> kTriggerTags{{"Player"}};`):
/// physics then does not test the pairs that no rule of either side reads. The owner is named
/// so that a subclass with trigger hooks of its own is not held to its base's list.
template <class Owner, size_t N>
struct TriggerTags {
  std::array<const char*, N> tags;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  /// The component's own enabled flag. A disabled component gets no Update and no OnEnable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The type name under which the component registry knows this class ("" if unregistered).
  const std::string& TypeName() const;
  /// True once Destroy has been called on it or its object.
  bool IsDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle and physics hooks; see the header comment for when each is called.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  /// Type tests remembered for this component by hot lookups (the widget system's): bit i of
  /// `known` says test i was made, the same bit of `is` gives its answer. A component's type
  /// never changes, so an answer holds for its life.
  struct CastMemo {
    uint32_t known = 0, is = 0;
  };
  CastMemo& castMemo() const { return castMemo_; }

  /// Whether the component's class has its own OnTriggerStay: physics reports a lasting
  /// contact only to objects with such a component (most contacts last many steps, and few
  /// classes listen). True unless its maker noted otherwise with NoteHooks.
  bool hearsTriggerStay() const { return hearsTriggerStay_; }
  /// Whether a trigger hook of the component (enter, stay or exit) would react to a contact
  /// with an object tagged `tag`: never without trigger hooks of its own, only for the listed
  /// tags with a TriggerTags list, else always. True unless its maker noted otherwise.
  bool ReadsTrigger(const std::string& tag) const {
    if (!hearsTrigger_) return false;
    if (!triggerTags_) return true;
    for (size_t i = 0; i < triggerTagCount_; ++i)
      if (tag == triggerTags_[i]) return true;
    return false;
  }
  /// Records which hooks T overrides; called by whatever makes components of a known type.
  template <class T>
  static void NoteHooks(T& c) {
    using Hook = void (Component::*)();
    using TriggerHook = void (Component::*)(Collider&);
    c.hearsTriggerStay_ = !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>;
    c.hearsTrigger_ = c.hearsTriggerStay_ ||
                      !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>;
    if constexpr (requires { T::kTriggerTags.tags; }) {
      if (HooksOf<T>(T::kTriggerTags)) {
        c.triggerTags_ = T::kTriggerTags.tags.data();
        c.triggerTagCount_ = T::kTriggerTags.tags.size();
      }
    }
    c.framed_ = !std::is_same_v<decltype(&T::Start), Hook> ||
                !std::is_same_v<decltype(&T::Update), Hook> ||
                !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
  }

 private:
  // Whether every trigger hook T has comes from the class that declared the tag list.
  template <class T, class Owner, size_t N>
  static constexpr bool HooksOf(const TriggerTags<Owner, N>&) {
    using TriggerHook = void (Component::*)(Collider&);
    using OwnHook = void (Owner::*)(Collider&);
    auto fits = [](auto hook) {
      using H = decltype(hook);
      return std::is_same_v<H, TriggerHook> || std::is_same_v<H, OwnHook>;
    };
    return fits(&T::OnTriggerEnter) && fits(&T::OnTriggerStay) && fits(&T::OnTriggerExit);
  }

  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroying_ = false;
  int updateSlot_ = -1;  // index in the engine's update list while live
  mutable CastMemo castMemo_;
  bool hearsTriggerStay_ = true;
  bool hearsTrigger_ = true;
  const char* const* triggerTags_ = nullptr;  // nullptr: any tag
  size_t triggerTagCount_ = 0;
  bool framed_ = true;  // has a Start, Update or FixedUpdate of its own (see NoteHooks)
};

}  // namespace lc

#include "platform/core/GameObject.h"

namespace lc {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
}  // namespace lc

// Object: the base of everything the engine owns and a game may keep a reference to across
// frames (scene objects and components). Each lives in a slot of one process-wide table; a
// Ref<T> names the slot and its generation, so a reference to a destroyed object reads as none
// instead of dangling. Generations are unique for the whole process, so a reference kept from
// an engine that has since been torn down never matches a new object either.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace lc {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means none
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  /// Looks up a live object by id; nullptr when it has been destroyed.
  static Object* Find(ObjectId id);
  /// Objects made plus objects freed so far in the process: lets a cache of what exists (the
  /// widget layout) tell cheaply that nothing came or went since it was built.
  static uint64_t Churn();

 private:
  ObjectId id_;
};

/// A generation-checked handle. Reads as none once its object is destroyed. Cheap to copy.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) id_ = static_cast<const Object*>(object)->Id();
  }
  Ref(T& object) : id_(static_cast<const Object&>(object).Id()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.Id()) {}

  /// The object, or nullptr when none or destroyed. Valid within the current call only.
  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(std::nullptr_t) const { return !IsValid(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  ObjectId id_;
};

}  // namespace lc

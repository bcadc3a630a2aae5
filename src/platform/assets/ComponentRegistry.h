// ComponentRegistry: maps a component type's name to a factory, its serialisable fields and its
// operations callable by name, so that templates and scenes (JSON) can create any component and
// set its template values, and animation events can call "OpenArea" on whatever has it.
// Register a type once, in its .cpp:
//
//   LC_REGISTER_COMPONENT(Car, "Car",
//       .Field("speed", &Car::speed)
//       .Field("target", &Car::target)        // Ref<...>: a path in the template
//       .Method("Honk", &Car::Honk));
//
// A subclass lists `.Base("LineBase")` to take the fields and operations of a registered base.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace lc {

/// What a field reader needs beyond the value: where references point from, and a place to
/// queue their resolution until the whole tree exists.
class LoadContext {
 public:
  explicit LoadContext(GameObject* root, std::vector<GameObject*> sceneRoots = {})
      : root_(root), sceneRoots_(std::move(sceneRoots)) {}
  /// Resolves a path: in a template relative to its root ("" or "." is the root itself); in a
  /// scene the first name is a root object of the scene.
  GameObject* Resolve(const std::string& path) const;
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void RunFixups();
  void RunFixupsWithRoot(GameObject* root) {
    root_ = root;
    RunFixups();
  }
  void AddSceneRoot(GameObject* root) { sceneRoots_.push_back(root); }
  const std::string& where() const { return where_; }
  void SetWhere(std::string w) { where_ = std::move(w); }

 private:
  GameObject* root_;
  std::vector<GameObject*> sceneRoots_;
  std::vector<std::function<void()>> fixups_;
  std::string where_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Reads one field value. Specialise or provide nlohmann `from_json` for record types.
template <class F>
struct FieldCodec {
  static void Read(F& field, const json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<F, glm::vec2>) {
      field = ReadVec2(j, field);
    } else if constexpr (std::is_same_v<F, glm::vec3>) {
      field = ReadVec3(j, field);
    } else if constexpr (std::is_same_v<F, glm::vec4>) {
      field = ReadColor(j, field);
    } else if constexpr (std::is_enum_v<F>) {
      if (j.is_number())
        field = static_cast<F>(As<std::underlying_type_t<F>>(j, "value"));
      else
        j.get_to(field);  // names, where the enum has a JSON mapping
    } else if constexpr (std::is_same_v<F, bool> || std::is_arithmetic_v<F> ||
                         std::is_same_v<F, std::string>) {
      field = As<F>(j, "value");
    } else if constexpr (IsRef<F>::value) {
      ReadRef(field, j, ctx);
    } else if constexpr (IsVector<F>::value) {
      using E = typename F::value_type;
      if (!j.is_array())
        throw DataError("value: expected a list, got " + std::string(j.type_name()));
      if constexpr (IsRef<E>::value) {
        field.assign(j.size(), E{});
        for (size_t i = 0; i < j.size(); ++i) ReadRef(field[i], j[i], ctx);
      } else {
        field.clear();
        for (auto& e : j) {
          E value{};
          FieldCodec<E>::Read(value, e, ctx);
          field.push_back(std::move(value));
        }
      }
    } else {
      j.get_to(field);
    }
  }

 private:
  template <class R>
  static void ReadRef(Ref<R>& field, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      field = nullptr;
      return;
    }
    std::string path = As<std::string>(j, "value");
    Ref<R>* target = &field;
    // The field's owner outlives the fixup: both are in the tree being built.
    ctx.Defer([target, path, &ctx]() {
      GameObject* o = ctx.Resolve(path);
      if (!o) {
        Log::Error(ctx.where() + ": unresolved reference \"" + path + "\"");
        return;
      }
      if constexpr (std::is_same_v<R, GameObject>) {
        *target = Ref<GameObject>(o);
      } else if constexpr (std::is_same_v<R, Transform>) {
        *target = Ref<Transform>(&o->transform());
      } else {
        R* c = o->GetComponent<R>();
        if (!c) Log::Error(ctx.where() + ": no component for reference \"" + path + "\"");
        *target = Ref<R>(c);
      }
    });
  }
};

struct ComponentTypeInfo {
  using Reader = std::function<void(Component&, const json&, LoadContext&)>;
  std::string name;
  std::string baseName;
  std::function<std::unique_ptr<Component>()> create;  ///< empty for abstract types
  std::map<std::string, Reader> fields;
  std::map<std::string, std::function<void(Component&)>> methods;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  ComponentTypeInfo& Add(const std::string& name, std::type_index type,
                         std::function<std::unique_ptr<Component>()> create);
  const ComponentTypeInfo* Find(const std::string& name) const;
  /// The registered name of a component's dynamic type; "" when unregistered.
  const std::string& NameOf(const Component& c) const;

  /// Sets the fields named in `values` (a JSON object); unknown keys are logged as errors.
  void ApplyFields(Component& c, const ComponentTypeInfo& type, const json& values,
                   LoadContext& ctx) const;
  /// `values` without the keys that cannot be used (unknown, or a value the field cannot take),
  /// each logged once as "where: Type.field: reason". Read when a file loads, so that its copies
  /// keep those fields' defaults without a line per copy.
  json UsableFields(const ComponentTypeInfo& type, const json& values,
                    const std::string& where) const;
  /// Calls an operation by name on a component; false (and nothing called) when it has none.
  bool Invoke(Component& c, const std::string& method) const;
  /// Calls an operation by name on the first component of `object` that has it.
  bool InvokeOn(GameObject& object, const std::string& method) const;

 private:
  /// Reads one field; "" when it took the value, else what was wrong.
  std::string ApplyField(Component& c, const ComponentTypeInfo& type, const std::string& key,
                         const json& value, LoadContext& ctx) const;
  const ComponentTypeInfo::Reader* FindField(const ComponentTypeInfo& t, const std::string& key) const;
  const std::function<void(Component&)>* FindMethod(const ComponentTypeInfo& t,
                                                    const std::string& name) const;
  std::unordered_map<std::string, ComponentTypeInfo> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
};

/// Builder used by LC_REGISTER_COMPONENT.
template <class T>
class ComponentType {
 public:
  explicit ComponentType(const char* name)
      : info_(ComponentRegistry::Get().Add(name, typeid(T), Factory())) {}

  template <class F, class C>
  ComponentType& Field(const char* key, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields[key] = [member](Component& c, const json& j, LoadContext& ctx) {
      FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
    };
    return *this;
  }
  template <class C>
  ComponentType& Method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  ComponentType& Base(const char* baseName) {
    info_.baseName = baseName;
    return *this;
  }

 private:
  // An abstract type (a base such as "Collider") has no factory, so a template naming it is
  // refused at load instead of building an object with a missing component.
  static std::function<std::unique_ptr<Component>()> Factory() {
    if constexpr (std::is_abstract_v<T>)
      return {};
    else
      return [] {
        auto c = std::make_unique<T>();
        Component::NoteHooks(*c);
        return std::unique_ptr<Component>(std::move(c));
      };
  }
  ComponentTypeInfo& info_;
};

}  // namespace lc

#define LC_CONCAT_INNER(a, b) a##b
#define LC_CONCAT(a, b) LC_CONCAT_INNER(a, b)
/// Registers component class `Type` under `name` with a chain of .Field/.Method/.Base calls.
#define LC_REGISTER_COMPONENT(Type, name, ...)                                              \
  namespace {                                                                               \
  [[maybe_unused]] const bool LC_CONCAT(lcRegistered_, __LINE__) =                          \
      ((void)::lc::ComponentType<Type>(name) __VA_ARGS__, true);                            \
  }

/*
 * Applies JSON values and calls by name to components, through tables filled at registration.
 * NameOf leads from a live component to its type name and Find from the name to its fields and
 * methods; FindField and FindMethod climb from there through the base names. ApplyFields writes to
 * the real component, while UsableFields tries the same values on a throwaway one, both by way of
 * ApplyField. References read along the way wait in the LoadContext until RunFixups, which has to
 * come after the whole tree is built so that Resolve can find their targets.
 */
#include "platform/assets/ComponentRegistry.h"

namespace lc {

// A component knows its type name only through the registry that made it, one floor up.
const std::string& Component::TypeName() const { return ComponentRegistry::Get().NameOf(*this); }

// Looks below the template's root first, then among the scene's root objects; nullptr when neither
// has the path.
GameObject* LoadContext::Resolve(const std::string& path) const {
  if (path.empty() || path == ".") return root_;
  if (root_) {
    Transform* t = root_->transform().Find(path);
    if (t) return &t->gameObject();
  }
  // Scenes: the first name is a root object.
  size_t slash = path.find('/');
  // "Road/Lamp" splits into the root "Road" and the path "Lamp" below it. Without a slash, substr
  // takes the whole path.
  std::string first = path.substr(0, slash);
  for (GameObject* r : sceneRoots_) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r;
    // When this root lacks the rest of the path the loop goes on, since another root may have the
    // same name.
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void LoadContext::RunFixups() {
  for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
  // Emptied so that a second call does not resolve the same references again.
  fixups_.clear();
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(const std::string& name, std::type_index type,
                                          std::function<std::unique_ptr<Component>()> create) {
  // Adding a name again reuses its entry and keeps the fields already listed. The reference
  // returned stays valid as more types are added, because an unordered_map does not move its
  // elements; ComponentType holds on to it while the .Field and .Method calls run.
  ComponentTypeInfo& info = byName_[name];
  info.name = name;
  info.create = std::move(create);
  byType_[type] = name;
  return info;
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// Matches the exact dynamic type: a subclass that is not registered itself gives "", even if its
// base is. The static empty string lets that case return a reference too.
const std::string& ComponentRegistry::NameOf(const Component& c) const {
  static const std::string none;
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? none : it->second;
}

const ComponentTypeInfo::Reader* ComponentRegistry::FindField(const ComponentTypeInfo& t,
                                                              const std::string& key) const {
  // Goes from the type itself towards its bases, so a subclass's own field wins over a base's
  // field of the same key. Bases are looked up by name at this point, so a base may be registered
  // after its subclass; an unregistered one ends the search.
  for (const ComponentTypeInfo* info = &t; info;
       info = info->baseName.empty() ? nullptr : Find(info->baseName)) {
    auto it = info->fields.find(key);
    if (it != info->fields.end()) return &it->second;
  }
  return nullptr;
}

const std::function<void(Component&)>* ComponentRegistry::FindMethod(
    const ComponentTypeInfo& t, const std::string& name) const {
  for (const ComponentTypeInfo* info = &t; info;
       info = info->baseName.empty() ? nullptr : Find(info->baseName)) {
    auto it = info->methods.find(name);
    if (it != info->methods.end()) return &it->second;
  }
  return nullptr;
}

std::string ComponentRegistry::ApplyField(Component& c, const ComponentTypeInfo& type,
                                          const std::string& key, const json& value,
                                          LoadContext& ctx) const {
  const ComponentTypeInfo::Reader* reader = FindField(type, key);
  if (!reader) return "unknown field " + type.name + "." + key;
  try {
    (*reader)(c, value, ctx);
  } catch (const std::exception& e) {
    std::string what = DescribeLoadError(e);
    // FieldCodec reports under the name "value"; cutting those 7 characters turns "value: expected
    // a list, got string" into "Car.speed: expected a list, got string".
    if (what.rfind("value: ", 0) == 0) what = what.substr(7);
    return type.name + "." + key + ": " + what;
  }
  return {};
}

void ComponentRegistry::ApplyFields(Component& c, const ComponentTypeInfo& type,
                                    const json& values, LoadContext& ctx) const {
  if (!values.is_object()) return;
  for (auto it = values.begin(); it != values.end(); ++it) {
    // Neither key is a registered field: "type" names the component's type and "enabled" is
    // handled after the loop.
    if (it.key() == "type" || it.key() == "enabled") continue;
    // The value keeps the field's default; the line names the file and the field.
    if (std::string problem = ApplyField(c, type, it.key(), it.value(), ctx); !problem.empty())
      Log::Error(ctx.where() + ": " + problem);
  }
  // Comes last, so the component already holds its plain values when SetEnabled runs. A value that
  // is not a boolean is passed over here without a line; UsableFields is what logs it.
  if (values.contains("enabled") && values["enabled"].is_boolean())
    c.SetEnabled(values["enabled"].get<bool>());
}

json ComponentRegistry::UsableFields(const ComponentTypeInfo& type, const json& values,
                                     const std::string& where) const {
  // An abstract type has no factory and so nothing to try the values on: they come back unchecked.
  if (!values.is_object() || !type.create) return values;
  // Trying each value on a spare component runs the very readers ApplyFields will use, so both
  // accept the same values.
  std::unique_ptr<Component> scratch = type.create();
  // The fixups queued here point into the spare component; they are dropped with the context and
  // must not be run.
  LoadContext ctx(nullptr);  // references are only parsed here, never resolved
  json usable = json::object();
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it.key() == "type") {
      usable[it.key()] = it.value();
    } else if (it.key() == "enabled") {
      if (it.value().is_boolean())
        usable[it.key()] = it.value();
      else
        Log::Error(where + ": " + type.name + ".enabled: expected true or false");
    } else if (std::string problem = ApplyField(*scratch, type, it.key(), it.value(), ctx);
               !problem.empty()) {
      Log::Error(where + ": " + problem);
    } else {
      // Keeps the JSON as written, not the value read from it. From the keys "type", "speed" and
      // an unknown "sped", the first two remain if speed's reader takes its value.
      usable[it.key()] = it.value();
    }
  }
  return usable;
}

bool ComponentRegistry::Invoke(Component& c, const std::string& method) const {
  const std::string& name = NameOf(c);
  const ComponentTypeInfo* info = name.empty() ? nullptr : Find(name);
  if (!info) return false;
  const auto* fn = FindMethod(*info, method);
  if (!fn) return false;
  (*fn)(c);
  return true;
}

bool ComponentRegistry::InvokeOn(GameObject& object, const std::string& method) const {
  // Returns straight after the call, so the component list, which the operation may have changed,
  // is not read again.
  for (size_t i = 0; i < object.components().size(); ++i)
    if (Invoke(*object.components()[i], method)) return true;
  return false;
}

}  // namespace lc

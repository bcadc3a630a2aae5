#include "platform/assets/ObjectTemplate.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Layers.h"

namespace lc {

TemplateNode TemplateNode::Parse(const json& j, const std::string& where) {
  TemplateNode n;
  if (!j.is_object()) throw std::runtime_error(where + ": a node must be a JSON object");
  if (j.contains("template")) n.templateName = j["template"].get<std::string>();
  if (j.contains("name")) {
    n.name = j["name"].get<std::string>();
    n.hasName = true;
  }
  if (j.contains("active")) {
    n.active = j["active"].get<bool>();
    n.hasActive = true;
  }
  if (j.contains("tag")) {
    n.tag = j["tag"].get<std::string>();
    n.hasTag = true;
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    n.layer = l.is_number() ? l.get<int>() : Layers::NameToLayer(l.get<std::string>());
    if (n.layer < 0) {
      Log::Error(where + ": unknown layer " + l.dump());
      n.layer = 0;
    }
    n.hasLayer = true;
  }
  if (j.contains("position")) {
    n.position = ReadVec3(j["position"]);
    n.hasPosition = true;
  }
  if (j.contains("rotation")) {
    n.rotation = ReadVec3(j["rotation"]);
    n.hasRotation = true;
  }
  if (j.contains("scale")) {
    n.scale = ReadVec3(j["scale"], {1, 1, 1});
    n.hasScale = true;
  }
  if (j.contains("components"))
    for (const json& c : j["components"]) {
      std::string type = c.value("type", "");
      const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
      if (!info || !info->create) {
        Log::Error(where + ": unknown component type \"" + type + "\"");
        continue;
      }
      n.components.push_back({info, c});
    }
  if (j.contains("children"))
    for (const json& c : j["children"]) n.children.push_back(Parse(c, where));
  return n;
}

GameObject& BuildNode(const TemplateNode& node, GameObject* parent, LoadContext& ctx, bool guard,
                      int depth) {
  GameObject* obj = nullptr;
  if (!node.templateName.empty()) {
    const ObjectTemplate* nested =
        depth < 16 ? AssetStore::Get().Find<ObjectTemplate>("Templates", node.templateName) : nullptr;
    if (!nested) Log::Error("nested template not found: " + node.templateName + " in " + ctx.where());
    if (nested) {
      // The nested copy resolves its own references relative to its own root.
      LoadContext inner(nullptr);
      inner.SetWhere(node.templateName);
      obj = &BuildNode(nested->root, parent, inner, guard, depth + 1);
      inner.RunFixupsWithRoot(obj);
    }
  }
  if (!obj) {
    obj = &GameObject::Create(node.hasName ? node.name : node.templateName, parent);
    if (guard) obj->BeginConstruction();
  }
  if (node.hasName) obj->SetName(node.name);
  if (node.hasActive || node.templateName.empty()) obj->SetActive(node.active);
  if (node.hasTag || node.templateName.empty()) obj->SetTag(node.tag);
  if (node.hasLayer || node.templateName.empty()) obj->SetLayer(node.layer);
  Transform& t = obj->transform();
  if (node.hasPosition) t.SetLocalPosition(node.position);
  if (node.hasRotation) t.SetLocalEulerAngles(node.rotation);
  if (node.hasScale) t.SetLocalScale(node.scale);
  for (const auto& entry : node.components) {
    std::unique_ptr<Component> c = entry.type->create();
    Component& added = obj->Attach(std::move(c));  // no hooks: the object is under construction
    ComponentRegistry::Get().ApplyFields(added, *entry.type, entry.values, ctx);
  }
  for (const TemplateNode& child : node.children) {
    BuildNode(child, obj, ctx, false, depth + 1);
  }
  return *obj;
}

GameObject& ObjectTemplate::Instantiate(GameObject* parent) const {
  LoadContext ctx(nullptr);
  ctx.SetWhere("template " + name());
  GameObject& obj = BuildNode(root, parent, ctx, true);
  obj.SetName(name());
  ctx.RunFixupsWithRoot(&obj);
  obj.EndConstruction();
  return obj;
}

}  // namespace lc

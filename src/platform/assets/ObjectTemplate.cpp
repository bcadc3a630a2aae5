/*
 * Turns JSON node trees into game objects in two stages. Parsing checks the document and yields
 * TemplateNode values, throwing on unusable data, which the outer functions turn into an error
 * text. Building then walks those nodes, creating objects, attaching components and queuing
 * references on a LoadContext. The queued references must be run after the tree is built and
 * before construction ends, so that hooks see a finished tree.
 */
#include "platform/assets/ObjectTemplate.h"

#include <algorithm>

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Layers.h"

namespace lc {

namespace {

// Caps on one file's tree, far above what the game's files hold (under ten levels, under 300
// objects, at most a handful of components on one): every object is built for each copy, so a
// list repeated by mistake would otherwise slow the game to a halt rather than fail to load.
constexpr int kMaxNodeDepth = 32;
constexpr int kMaxNodes = 2048;
constexpr size_t kMaxComponents = 64;

// Parses one node and, by recursion, its children. `field` is the path from the document's root
// and serves the error texts, while the has... flags record which keys were present, so that
// BuildNode can tell a stated value from a default.
TemplateNode ParseNode(const json& j, const std::string& where, const std::string& field,
                       int depth, int& nodes) {
  TemplateNode n;
  auto key = [&](const char* k) { return field.empty() ? std::string(k) : field + "." + k; };
  if (!j.is_object())
    throw DataError((field.empty() ? std::string("node") : field) + ": expected an object");
  if (depth > kMaxNodeDepth)
    throw DataError(field + ": children nested deeper than " + std::to_string(kMaxNodeDepth));
  // The counter is passed by reference through the whole recursion, so the cap applies to the
  // total and not to one branch: 2048 objects pass, the next one throws.
  if (++nodes > kMaxNodes)
    throw DataError(field + ": more than " + std::to_string(kMaxNodes) + " objects in one file");
  if (auto it = j.find("template"); it != j.end()) {
    n.templateName = As<std::string>(*it, key("template"));
    if (!AssetStore::IsAssetName(n.templateName))
      throw DataError(key("template") + ": \"" + n.templateName.substr(0, 200) + "\" " +
                      AssetStore::kNameRule);
  }
  if (auto it = j.find("name"); it != j.end()) {
    n.name = As<std::string>(*it, key("name"));
    n.hasName = true;
  }
  if (auto it = j.find("active"); it != j.end()) {
    n.active = As<bool>(*it, key("active"));
    n.hasActive = true;
  }
  if (auto it = j.find("tag"); it != j.end()) {
    n.tag = As<std::string>(*it, key("tag"));
    n.hasTag = true;
  }
  if (auto it = j.find("layer"); it != j.end()) {
    n.layer = it->is_number() ? As<int>(*it, key("layer"))
                              : Layers::NameToLayer(As<std::string>(*it, key("layer")));
    // A bad layer is logged rather than thrown, so the rest of the file still loads. hasLayer is
    // set all the same, so on a nested template layer 0 replaces the template's own.
    if (n.layer < 0 || n.layer >= Layers::kCount) {
      Log::Error(where + ": " + key("layer") + ": unknown layer " + it->dump());
      n.layer = 0;
    }
    n.hasLayer = true;
  }
  if (auto it = j.find("position"); it != j.end()) {
    n.position = ReadVec3(*it, glm::vec3(0), key("position"));
    n.hasPosition = true;
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    n.rotation = ReadVec3(*it, glm::vec3(0), key("rotation"));
    n.hasRotation = true;
  }
  if (auto it = j.find("scale"); it != j.end()) {
    n.scale = ReadVec3(*it, {1, 1, 1}, key("scale"));
    n.hasScale = true;
  }
  const json& components = OptArray(j, "components", field);
  if (components.size() > kMaxComponents)
    throw DataError(key("components") + ": more than " + std::to_string(kMaxComponents) +
                    " components on one object");
  for (size_t i = 0; i < components.size(); ++i) {
    const json& c = components[i];
    std::string at = key("components") + "[" + std::to_string(i) + "]";
    std::string type = Opt<std::string>(c, "type", "", at);
    const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
    if (!info) {
      Log::Error(where + ": " + at + ": unknown component type \"" + type + "\"");
      continue;
    }
    // BuildNode calls create without checking it, so an entry may be stored only if its type has
    // one.
    if (!info->create) {
      Log::Error(where + ": " + at + ": \"" + type + "\" is an abstract component type");
      continue;
    }
    n.components.push_back(
        {info, ComponentRegistry::Get().UsableFields(*info, c, where + ": " + at)});
  }
  const json& children = OptArray(j, "children", field);
  // Paths grow with each level, so the first child of the second child reports as
  // children[1].children[0].
  for (size_t i = 0; i < children.size(); ++i)
    n.children.push_back(
        ParseNode(children[i], where, key("children") + "[" + std::to_string(i) + "]", depth + 1,
                  nodes));
  return n;
}

}  // namespace

TemplateNode TemplateNode::Parse(const json& j, const std::string& where) {
  int nodes = 0;
  return ParseNode(j, where, "", 0, nodes);
}

bool ParseSceneNodes(const json& document, const std::string& where,
                     std::vector<TemplateNode>& nodes, std::string& error) {
  nodes.clear();
  try {
    if (!document.is_object()) throw DataError("expected an object with \"objects\"");
    if (!document.contains("objects")) throw DataError("objects: missing");
    const json& objects = OptArray(document, "objects");
    // One count runs across all top-level objects, so the node cap covers the whole scene, while
    // depth starts again at 0 for each.
    int count = 0;
    for (size_t i = 0; i < objects.size(); ++i)
      nodes.push_back(ParseNode(objects[i], where, "objects[" + std::to_string(i) + "]", 0, count));
  } catch (const std::exception& e) {
    error = where + ": " + DescribeLoadError(e);
    // Drops the objects parsed before the failure, so a caller never receives half a scene.
    nodes.clear();
    return false;
  }
  return true;
}

std::unique_ptr<ObjectTemplate> ObjectTemplate::FromJson(const json& document,
                                                         const std::string& where,
                                                         std::string& error) {
  auto t = std::make_unique<ObjectTemplate>();
  try {
    t->root = TemplateNode::Parse(document, where);
  } catch (const std::exception& e) {
    error = where + ": " + DescribeLoadError(e);
    return nullptr;
  }
  t->source = document;
  return t;
}

// A node that names a template gets its object from a recursive build of that template's root, and
// any other node creates a new one. The node's own settings, components and children are then laid
// over that object.
GameObject& BuildNode(const TemplateNode& node, GameObject* parent, LoadContext& ctx, bool guard,
                      int depth) {
  GameObject* obj = nullptr;
  if (!node.templateName.empty()) {
    // Templates being built around this node: one that nests itself, directly or not, would
    // build copies without end.
    static std::vector<const ObjectTemplate*> building;
    const ObjectTemplate* nested =
        depth < 16 ? AssetStore::Get().Find<ObjectTemplate>("Templates", node.templateName) : nullptr;
    if (!nested) Log::Error(ctx.where() + ": nested template not found: " + node.templateName);
    if (nested && std::find(building.begin(), building.end(), nested) != building.end()) {
      Log::Error(ctx.where() + ": template " + node.templateName + " nests itself");
      nested = nullptr;
    }
    if (nested) {
      // The nested copy resolves its own references relative to its own root.
      LoadContext inner(nullptr);
      inner.SetWhere("Templates/" + node.templateName + ".json");
      // The template stays on the list just while its own tree is built, so two sibling copies of
      // it are allowed and only nesting inside itself is refused.
      building.push_back(nested);
      // Passing `guard` on lets the nested root begin construction itself. That root is the very
      // object returned here, so the caller still ends construction once.
      obj = &BuildNode(nested->root, parent, inner, guard, depth + 1);
      building.pop_back();
      inner.RunFixupsWithRoot(obj);
    }
  }
  // Also reached when the nested template is missing or refused: a plain object takes its place,
  // named after the template unless the node has a name, and still receives the node's components
  // and children.
  if (!obj) {
    obj = &GameObject::Create(node.hasName ? node.name : node.templateName, parent);
    if (guard) obj->BeginConstruction();
  }
  if (node.hasName) obj->SetName(node.name);
  // Without a template the parsed defaults are applied too. With one, only stated keys are: {
  // "template": "Tree01" } with no "active" keeps the flag Tree01 set.
  if (node.hasActive || node.templateName.empty()) obj->SetActive(node.active);
  if (node.hasTag || node.templateName.empty()) obj->SetTag(node.tag);
  if (node.hasLayer || node.templateName.empty()) obj->SetLayer(node.layer);
  Transform& t = obj->transform();
  if (node.hasPosition) t.SetLocalPosition(node.position);
  if (node.hasRotation) t.SetLocalEulerAngles(node.rotation);
  if (node.hasScale) t.SetLocalScale(node.scale);
  // Components are attached in file order, after any that the nested template brought along.
  for (const auto& entry : node.components) {
    std::unique_ptr<Component> c = entry.type->create();
    Component& added = obj->Attach(std::move(c));  // no hooks: the object is under construction
    ComponentRegistry::Get().ApplyFields(added, *entry.type, entry.values, ctx);
  }
  for (const TemplateNode& child : node.children) {
    // Children are not guarded separately, since the root holds the whole tree under construction.
    // They share `ctx`, so their references are resolved together with this node's.
    BuildNode(child, obj, ctx, false, depth + 1);
  }
  return *obj;
}

GameObject& ObjectTemplate::Instantiate(GameObject* parent) const {
  LoadContext ctx(nullptr);
  ctx.SetWhere("Templates/" + name() + ".json");
  GameObject& obj = BuildNode(root, parent, ctx, true);
  // The root takes the template's name, whatever "name" its file gives.
  obj.SetName(name());
  // References must be filled in before EndConstruction, which lets the hooks run.
  ctx.RunFixupsWithRoot(&obj);
  obj.EndConstruction();
  return obj;
}

}  // namespace lc

// ObjectTemplate: a reusable description of an object tree (a lane, a car, the cat, a sound
// player) read from assets/Templates/<name>.json, from which copies are made. The same node
// format describes the objects of a scene. A node:
//   { "name": "Body", "active": true, "tag": "CatBox", "layer": "Cat",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true } ],
//     "children": [ node, ... ] }
// A node may instead name another template, { "template": "Tree01", "position": [...] }, to
// nest a copy of it; its placement, name, tag, layer and active flag override the template's.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace lc {

class GameObject;
class LoadContext;
struct ComponentTypeInfo;

struct TemplateNode {
  std::string name;
  std::string templateName;  // nested template, if any
  bool hasName = false, hasActive = false, hasTag = false, hasLayer = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  bool active = true;
  std::string tag = "Untagged";
  int layer = 0;
  glm::vec3 position{0}, rotation{0}, scale{1};
  struct ComponentEntry {
    const ComponentTypeInfo* type = nullptr;
    json values;
  };
  std::vector<ComponentEntry> components;
  std::vector<TemplateNode> children;

  /// Parses a node; unknown and abstract component types are logged and skipped. A value
  /// that cannot be used, or children nested too deep, throws DataError naming the field.
  /// `where` names the file.
  static TemplateNode Parse(const json& j, const std::string& where);
};

/// Parses a scene document { "objects": [ node, ... ] }; false with "where: field: reason".
bool ParseSceneNodes(const json& document, const std::string& where,
                     std::vector<TemplateNode>& nodes, std::string& error);

class ObjectTemplate : public Asset {
 public:
  TemplateNode root;
  /// The template as JSON, for services that derive data from it when it loads.
  json source;
  /// Data other services attach when the template loads (a navigation mesh, say), by key.
  std::map<std::string, std::shared_ptr<void>> attachments;

  /// A template from its parsed document; nullptr with "where: field: reason" when unusable.
  static std::unique_ptr<ObjectTemplate> FromJson(const json& document, const std::string& where,
                                                  std::string& error);

  /// Makes a copy under `parent` (or at the root of the active scene): the whole tree is
  /// built and its fields set before any Awake or OnEnable runs.
  GameObject& Instantiate(GameObject* parent = nullptr) const;
};

/// Builds a node (and its nested templates) under `parent`; references are queued on `ctx`.
/// With `guard` the new root is held under construction (no hooks run in its tree) until the
/// caller calls EndConstruction on it. Used by templates and scene loading.
GameObject& BuildNode(const TemplateNode& node, GameObject* parent, LoadContext& ctx, bool guard,
                      int depth = 0);

}  // namespace lc

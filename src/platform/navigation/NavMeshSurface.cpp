/*
 * Turns boxes found in a template's JSON, or in a live object tree, into the input of a navigation
 * mesh, and places that mesh with its object. At template load, OnTemplateLoaded walks the nodes
 * with GatherNode, applies the limits in CheckNavInput, registers a lazy build under the
 * template's name and writes that name into the component's mesh value. OnEnable looks the mesh up
 * by that key and falls back to Rebuild, which collects boxes from components and applies the same
 * limits. A surface that ends up with a mesh joins NavigationSystem until it is disabled.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"

namespace lc {

// A missing key leaves that member of b as it was, so a fresh NavBoxField gives a unit box at the
// origin in zone 0. An out-of-range zone throws here because zones later serve as bit positions in
// 16-bit polygon flags.
void from_json(const json& j, NavBoxField& b) {
  if (!j.is_object()) throw DataError("walkable box: expected an object");
  if (j.contains("center")) b.center = ReadVec3(j["center"], {0, 0, 0}, "center");
  if (j.contains("size")) b.size = ReadVec3(j["size"], {1, 1, 1}, "size");
  if (j.contains("zone")) {
    b.zone = As<int>(j["zone"], "zone");
    if (b.zone < 0 || b.zone > kNavZones)
      throw DataError("zone: expected 0 to " + std::to_string(kNavZones));
  }
}

namespace {

struct Frame {
  glm::vec3 pos{0.0f};
  glm::quat rot{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  // Composes parent, then child: a child at (1, 0, 0) under an unrotated parent at (10, 0, 0) with
  // scale 2 lands at (12, 0, 0).
  Frame Then(const Frame& child) const {
    return {pos + rot * (scale * child.pos), rot * child.rot, scale * child.scale};
  }
  // Takes the full size and yields half extents; the abs keeps them positive when a mirrored node
  // has a negative scale.
  NavBox Box(const glm::vec3& center, const glm::vec3& size) const {
    return {pos + rot * (scale * center), glm::abs(scale * size) * 0.5f, rot};
  }
};

struct Gathered {
  std::vector<NavBox> walkable, obstacles;
  // Nodes walked so far: templates that nest each other would otherwise multiply the walk
  // at every level.
  int visits = 0;
};
// GatherNode lets the count run past this limit, and OnTemplateLoaded reads the overrun as the
// sign that the walk was cut short.
constexpr int kMaxGatherVisits = 20000;

struct SurfaceRules {
  std::vector<std::string> walkableLayers, obstacleLayers;
  bool Has(const std::vector<std::string>& list, const std::string& layer) const {
    return std::find(list.begin(), list.end(), layer) != list.end();
  }
};

// Keys the node lacks keep the fallback's value, so calls can be chained: the inner one reads a
// nested template's root, the outer one the node that overrides it.
Frame NodePlacement(const json& node, const Frame& fallback) {
  Frame f = fallback;
  if (node.contains("position")) f.pos = ReadVec3(node["position"]);
  if (node.contains("rotation")) f.rot = Transform::EulerToQuat(ReadVec3(node["rotation"]));
  if (node.contains("scale")) f.scale = ReadVec3(node["scale"], {1, 1, 1});
  return f;
}

std::string LayerName(const json& node, const std::string& fallback) {
  if (!node.contains("layer")) return fallback;
  const json& l = node["layer"];
  return l.is_number() ? Layers::LayerToName(As<int>(l, "layer")) : As<std::string>(l, "layer");
}

// Walks a template node whose frame in the surface's frame is `frame`.
void GatherNode(const json& node, const Frame& frame, const std::string& layer,
                const SurfaceRules& rules, Gathered& out, int depth) {
  // The increment comes last, so a node refused for its depth or for not being an object does not
  // count as a visit.
  if (depth > 16 || !node.is_object() || ++out.visits > kMaxGatherVisits) return;
  if (node.contains("components"))
    for (const json& c : node["components"]) {
      std::string type = Opt<std::string>(c, "type", "");
      glm::vec3 center =
          c.contains("center") ? ReadVec3(c["center"], {0, 0, 0}, "center") : glm::vec3(0);
      glm::vec3 size = c.contains("size") ? ReadVec3(c["size"], {1, 1, 1}, "size") : glm::vec3(1);
      if (type == "NavMeshObstacle") {
        out.obstacles.push_back(frame.Box(center, size));
      } else if (type == "BoxCollider" && !Opt<bool>(c, "isTrigger", false)) {
        // The two layer tests are independent: a layer named in both lists makes the same collider
        // a floor box and an obstacle.
        if (rules.Has(rules.obstacleLayers, layer))
          out.obstacles.push_back(frame.Box(center, size));
        if (rules.Has(rules.walkableLayers, layer)) out.walkable.push_back(frame.Box(center, size));
      }
    }
  if (node.contains("children"))
    for (const json& child : node["children"]) {
      // Layers are not inherited: a child that names none is on Default, whatever its parent's
      // layer.
      std::string childLayer = LayerName(child, "Default");
      Frame childFrame;
      if (child.contains("template")) {
        // A nested copy keeps its own root placement and layer unless the node overrides them.
        auto* nested = AssetStore::Get().Find<ObjectTemplate>(
            "Templates", As<std::string>(child["template"], "template"));
        // Skipping here also drops the components and children written on the referring node
        // itself.
        if (!nested) continue;
        childLayer = LayerName(child, LayerName(nested->source, "Default"));
        childFrame = NodePlacement(child, NodePlacement(nested->source, Frame{}));
        // Walks the nested template's content first; the call after this branch then walks the
        // referring node in the same frame, for components and children added to that one copy.
        GatherNode(nested->source, frame.Then(childFrame), childLayer, rules, out, depth + 1);
      } else {
        childFrame = NodePlacement(child, Frame{});
      }
      GatherNode(child, frame.Then(childFrame), childLayer, rules, out, depth + 1);
    }
}

// What a surface may ask Recast to voxelise: its grid and heightfield are allocated from
// these, so a typo such as a 1e30 m box or a 1e-9 m cell must be refused, not attempted.
constexpr float kMaxNavExtent = 4000.0f;             // metres from the surface's origin
constexpr double kMaxNavCells = 16.0 * 1024 * 1024;  // grid columns

// Measures a box by the sphere around it, so the bounds hold for any rotation without computing
// corners. A 60 x 1 x 60 m box reaches about 42.4 m from its centre and spans 84.9 m; with 0.25 m
// cells that is about 115,216 columns.
bool CheckNavInput(const Gathered& g, const NavBuildSettings& s, std::string& error) {
  auto inRange = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  if (!inRange(s.cellSize, 0.05f, 10.0f)) {
    error = "cellSize must be between 0.05 and 10 m";
    return false;
  }
  if (!inRange(s.agentRadius, 0.0f, 50.0f) || !inRange(s.agentHeight, 0.0f, 50.0f) ||
      !inRange(s.agentClimb, 0.0f, 50.0f)) {
    error = "agentRadius, agentHeight and agentClimb must be between 0 and 50 m";
    return false;
  }
  // The bounds start inverted so that the first box replaces them; an accepted box cannot lie
  // outside these starting values.
  glm::vec3 lo(kMaxNavExtent), hi(-kMaxNavExtent);
  for (const auto* list : {&g.walkable, &g.obstacles})
    for (const NavBox& b : *list) {
      float reach = glm::length(b.halfExtents);
      for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.center[i]) || !std::isfinite(reach) ||
            std::abs(b.center[i]) + reach > kMaxNavExtent) {
          error = "a box reaches beyond " + std::to_string(int(kMaxNavExtent)) + " m";
          return false;
        }
      lo = glm::min(lo, b.center - glm::vec3(reach));
      hi = glm::max(hi, b.center + glm::vec3(reach));
    }
  // With no boxes the spans stay at -8000 m, and the product of two negatives would be a large
  // positive count, so an empty floor skips this test.
  if (!g.walkable.empty()) {
    double cells = double(hi.x - lo.x) / s.cellSize * double(hi.z - lo.z) / s.cellSize;
    if (cells > kMaxNavCells) {
      error = "the surface needs more than " + std::to_string(int(kMaxNavCells)) +
              " cells; use a larger cellSize";
      return false;
    }
  }
  return true;
}

NavBuildSettings SettingsOf(float radius, float height, float climb, float cell) {
  NavBuildSettings s;
  s.agentRadius = radius;
  s.agentHeight = height;
  s.agentClimb = climb;
  s.cellSize = cell;
  return s;
}

// Records what the mesh of a template with a NavMeshSurface on its root is made of, when the
// template loads (nested templates are looked up then); the mesh is built at its first use.
void OnTemplateLoaded(ObjectTemplate& t) {
  // The early returns leave the mesh value unwritten; a copy whose key is empty then goes through
  // Rebuild when it is enabled.
  const json& src = t.source;
  if (!src.is_object() || !src.contains("components")) return;
  const json* surface = nullptr;
  // The loop does not stop at a match, so with several surfaces on the root the last one supplies
  // the settings.
  for (const json& c : src["components"])
    if (Opt<std::string>(c, "type", "") == "NavMeshSurface") surface = &c;
  if (!surface) return;
  SurfaceRules rules;
  for (const json& name : OptArray(*surface, "walkableLayers"))
    rules.walkableLayers.push_back(As<std::string>(name, "walkableLayers[]"));
  for (const json& name : OptArray(*surface, "obstacleLayers"))
    rules.obstacleLayers.push_back(As<std::string>(name, "obstacleLayers[]"));
  Gathered g;
  if (surface->contains("walkable"))
    for (const json& b : OptArray(*surface, "walkable")) {
      NavBoxField f;
      from_json(b, f);
      // The identity frame is deliberate: these boxes are given in the root's frame, so the root's
      // own placement is left out.
      g.walkable.push_back(Frame{}.Box(f.center, f.size));
      g.walkable.back().zone = f.zone;
    }
  // The root's own placement is where a copy is laid; the mesh is in the root's frame.
  std::string rootLayer = LayerName(src, "Default");
  GatherNode(src, Frame{}, rootLayer, rules, g, 0);
  std::string error;
  // A walk cut short may have missed obstacles, and a mesh made from it would lead agents through
  // them, so nothing is registered.
  if (g.visits > kMaxGatherVisits) {
    Log::Error("navigation mesh of template " + t.name() +
               ": nested templates too many or too deep");
    return;
  }
  NavBuildSettings settings = SettingsOf(
      Opt<float>(*surface, "agentRadius", 0.4f), Opt<float>(*surface, "agentHeight", 1.0f),
      Opt<float>(*surface, "agentClimb", 0.4f), Opt<float>(*surface, "cellSize", 0.25f));
  // Bad input is refused at once; the build itself waits for the mesh's first use.
  if (!CheckNavInput(g, settings, error)) {
    Log::Error("navigation mesh of template " + t.name() + ": " + error);
    return;
  }
  t.attachments["navmesh"] =
      NavMesh::RegisterLazy(t.name(), std::move(g.walkable), std::move(g.obstacles), settings,
                            "navigation mesh of template " + t.name());
  // The name is both the key given to RegisterLazy and the value of the registered mesh field,
  // which OnEnable passes to NavMesh::Find.
  for (auto& entry : t.root.components)
    if (entry.type && entry.type->name == "NavMeshSurface") entry.values["mesh"] = t.name();
}

// Initialising this constant is what hooks OnTemplateLoaded up; the comma expression adds the
// listener and then yields true.
[[maybe_unused]] const bool registeredListener =
    (AddTemplateLoadedListener(OnTemplateLoaded), true);

}  // namespace

bool NavMeshSurface::Rebuild() {
  SurfaceRules rules{walkableLayers, obstacleLayers};
  Gathered g;
  for (const NavBoxField& b : walkable) {
    g.walkable.push_back(Frame{}.Box(b.center, b.size));
    g.walkable.back().zone = b.zone;
  }
  Transform& self = transform();
  glm::quat invRot = glm::inverse(self.rotation());
  glm::vec3 selfScale = self.lossyScale();
  // Goes from the component's world placement straight to the surface's frame, so boxes on deep
  // children need no walk through their parents.
  auto boxOf = [&](const Component& c, const glm::vec3& center, const glm::vec3& size) {
    const Transform& t = c.transform();
    return NavBox{ToLocal(t.TransformPoint(center)),
                  glm::abs(t.lossyScale() / selfScale * size) * 0.5f, invRot * t.rotation()};
  };
  std::vector<NavMeshObstacle*> obstacles;
  gameObject().GetComponentsInChildren<NavMeshObstacle>(obstacles, true);
  for (auto* o : obstacles) g.obstacles.push_back(boxOf(*o, o->center, o->size));
  std::vector<BoxCollider*> boxes;
  gameObject().GetComponentsInChildren<BoxCollider>(boxes, true);
  for (auto* b : boxes) {
    if (b->isTrigger) continue;
    const std::string& layer = Layers::LayerToName(b->gameObject().layer());
    if (rules.Has(obstacleLayers, layer)) g.obstacles.push_back(boxOf(*b, b->center, b->size));
    if (rules.Has(walkableLayers, layer)) g.walkable.push_back(boxOf(*b, b->center, b->size));
  }
  std::string error;
  NavBuildSettings settings = SettingsOf(agentRadius, agentHeight, agentClimb, cellSize);
  std::shared_ptr<NavMesh> built;
  // A refused input leaves built null with error filled in, so it shares the failure branch below
  // with a failed build.
  if (CheckNavInput(g, settings, error))
    built = NavMesh::Build(g.walkable, g.obstacles, settings, error);
  if (!built) {
    Log::Error("navigation mesh of " + gameObject().Path() + ": " + error);
    return false;
  }
  // Assigned only on success, so a failed rebuild keeps the previous mesh. Other copies that took
  // the same mesh from Find keep theirs, and this copy's open zones are unchanged.
  navMesh_ = built;
  return true;
}

// Opening zone 3 clears bit 8, turning 0xFFFE into 0xFFF6. Zone 0 must be refused: its bit is
// kWalkFlag, which zone polygons carry too, so excluding it would close the whole floor.
void NavMeshSurface::SetZoneOpen(int zone, bool open) {
  if (zone < 1 || zone > kNavZones) return;
  const auto bit = static_cast<unsigned short>(1u << zone);
  closedZones_ = open ? static_cast<unsigned short>(closedZones_ & ~bit)
                      : static_cast<unsigned short>(closedZones_ | bit);
}

// Zone 0 and numbers out of range report false, although zone 0 floor is always walkable.
bool NavMeshSurface::ZoneOpen(int zone) const {
  return zone >= 1 && zone <= kNavZones && !(closedZones_ & (1u << zone));
}

// Undoes position first, then rotation, the reverse of ToWorld. Scale is left out, so a metre on
// the mesh is a metre in the world.
glm::vec3 NavMeshSurface::ToLocal(const glm::vec3& world) const {
  const Transform& t = transform();
  return glm::inverse(t.rotation()) * (world - t.position());
}

glm::vec3 NavMeshSurface::ToWorld(const glm::vec3& local) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

// Rotates without adding the position, as suits velocities and other offsets.
glm::vec3 NavMeshSurface::DirectionToWorld(const glm::vec3& local) const {
  return transform().rotation() * local;
}

// The mesh survives OnDisable, so enabling again does not build it anew. If no mesh could be made,
// the surface stays unregistered and the next enable tries again.
void NavMeshSurface::OnEnable() {
  if (!navMesh_ && !mesh.empty()) navMesh_ = NavMesh::Find(mesh);
  if (!navMesh_) Rebuild();
  if (navMesh_) NavigationSystem::Get().Add(*this);
}

// Find may return null, in which case there is no list to leave.
void NavMeshSurface::OnDisable() {
  if (NavigationSystem* s = NavigationSystem::Find()) s->Remove(*this);
}

NavigationSystem& NavigationSystem::Get() { return Engine::Get().System<NavigationSystem>(); }
NavigationSystem* NavigationSystem::Find() { return Engine::Get().FindSystem<NavigationSystem>(); }

// Stores a plain pointer without owning it, so a surface must be removed before it is destroyed.
// Adding one twice has no effect.
void NavigationSystem::Add(NavMeshSurface& s) {
  if (std::find(surfaces_.begin(), surfaces_.end(), &s) == surfaces_.end()) surfaces_.push_back(&s);
}

// Keeps the order of the remaining surfaces but shifts them down, so do not call it while
// iterating over surfaces().
void NavigationSystem::Remove(NavMeshSurface& s) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &s), surfaces_.end());
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::NavMeshSurface, "NavMeshSurface",
                      .Field("walkable", &lc::NavMeshSurface::walkable)
                          .Field("walkableLayers", &lc::NavMeshSurface::walkableLayers)
                          .Field("obstacleLayers", &lc::NavMeshSurface::obstacleLayers)
                          .Field("agentRadius", &lc::NavMeshSurface::agentRadius)
                          .Field("agentHeight", &lc::NavMeshSurface::agentHeight)
                          .Field("agentClimb", &lc::NavMeshSurface::agentClimb)
                          .Field("cellSize", &lc::NavMeshSurface::cellSize)
                          .Field("mesh", &lc::NavMeshSurface::mesh));
LC_REGISTER_COMPONENT(
    lc::NavMeshObstacle, "NavMeshObstacle",
    .Field("center", &lc::NavMeshObstacle::center).Field("size", &lc::NavMeshObstacle::size));

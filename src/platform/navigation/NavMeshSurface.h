// NavMeshSurface: declares that its object carries a navigation mesh, and places that mesh in
// the world wherever the object stands. Put it on the root of a ground-area template:
//
//   { "type": "NavMeshSurface",
//     "walkable": [ { "center": [0, -0.5, 30], "size": [60, 1, 60] } ],  // floor boxes (tops)
//     "walkableLayers": ["Ground"],       // solid box colliders on these layers are floor too
//     "obstacleLayers": ["Block", "Building"],  // ... and these are cut out
//     "agentRadius": 0.4, "agentHeight": 1.0, "agentClimb": 0.4, "cellSize": 0.25 }
//
// A walkable box with "zone": 1..15 is floor that every copy keeps closed until it opens that
// zone (SetZoneOpen): a strip beside the object that is walkable only while something lies
// there. Add "NavMeshObstacle" components ({ "center", "size" }) on any node of the template for
// holes without a collider. Boxes are in the frame of the node that holds them; nested templates
// count. The mesh is built once, when the first copy is enabled; every copy registers itself
// with the navigation system at its own world position and rotation (scale is ignored). A
// surface made in code builds its mesh from its own object tree when it is first enabled.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace lc {

class NavMesh;

/// A box given in a template: centre and full size, in its object's frame; for a walkable box,
/// its zone (0: always walkable).
struct NavBoxField {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  int zone = 0;
};

class NavMeshSurface final : public Component {
 public:
  std::vector<NavBoxField> walkable;
  std::vector<std::string> walkableLayers;
  std::vector<std::string> obstacleLayers;
  float agentRadius = 0.4f;
  float agentHeight = 1.0f;
  float agentClimb = 0.4f;
  float cellSize = 0.25f;
  /// Key of a mesh built at template load (set by the loader; empty for surfaces made in code).
  std::string mesh;

  /// The mesh in use, once enabled.
  const std::shared_ptr<NavMesh>& navMesh() const { return navMesh_; }
  /// Rebuilds the mesh from this object's tree now (after changing content made in code).
  bool Rebuild();

  /// Opens or closes the floor of `zone` (1..15) for the agents on this copy; zones start closed.
  void SetZoneOpen(int zone, bool open);
  bool ZoneOpen(int zone) const;
  /// The polygon flags of the zones closed on this copy (agents exclude them).
  unsigned short closedZoneFlags() const { return closedZones_; }

  glm::vec3 ToLocal(const glm::vec3& world) const;
  glm::vec3 ToWorld(const glm::vec3& local) const;
  glm::vec3 DirectionToWorld(const glm::vec3& local) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<NavMesh> navMesh_;
  unsigned short closedZones_ = 0xFFFE;  // bit z for zone z
};

/// A box cut out of the navigation mesh of the template (or surface tree) it is in.
class NavMeshObstacle final : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace lc

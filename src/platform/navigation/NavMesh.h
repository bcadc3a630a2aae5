// NavMesh: a walkable surface for path-finding agents, built with Recast from boxes (their top
// faces are floor) with obstacle boxes cut out, and searched with Detour. A mesh lives in the
// frame of the object that declares it (a ground-area template's root); every placed copy of
// that object uses the same mesh at its own world placement (see NavMeshSurface).
//
// A walkable box may belong to a zone: its floor is walked on only by the copies that open it
// (NavMeshSurface::SetZoneOpen), while the mesh stays shared.
//
// A template's mesh is kept under the template's name (NavMesh::Find). Loading a template only
// records what its mesh is made of; Recast runs when the mesh is first asked for, so a boot that
// loads every area but shows none of them builds nothing, and once the game is up the rest are
// built on a worker thread, or a step at a time between frames where there are no threads
// (BuildAllInBackground), so the first area laid does not stall a frame.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace lc {

/// Zones of a mesh: floor that each placed copy opens or closes (a strip that is walkable only
/// while something lies under it). Zone 0 is the floor that is always walkable.
constexpr int kNavZones = 15;

/// A box in the mesh's frame: centre, half extents, rotation. Metres.
struct NavBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1, 0, 0, 0};
  int zone = 0;  ///< for walkable boxes: 0, or 1..kNavZones for floor a copy may close
};

/// How finely the surface is sampled and what the agents can cross. Metres and degrees.
struct NavBuildSettings {
  float cellSize = 0.25f;    ///< horizontal voxel size
  float cellHeight = 0.1f;   ///< vertical voxel size
  float agentRadius = 0.4f;  ///< kept clear of obstacles and edges
  float agentHeight = 1.0f;  ///< clearance needed under ceilings
  float agentClimb = 0.4f;   ///< highest step walked up
  float maxSlope = 45.0f;    ///< steepest walkable floor
};

class NavMesh {
 public:
  /// Builds a mesh; nullptr with a reason when nothing walkable results.
  static std::shared_ptr<NavMesh> Build(const std::vector<NavBox>& walkable,
                                        const std::vector<NavBox>& obstacles,
                                        const NavBuildSettings& settings, std::string& error);

  /// Keeps what a mesh is made of under a key (a template's name) for the surfaces that name
  /// it; the mesh is built at the first Find. The entry lasts while the returned handle does
  /// (the template keeps it). A build that fails logs `label` with the reason, once.
  static std::shared_ptr<void> RegisterLazy(const std::string& key, std::vector<NavBox> walkable,
                                            std::vector<NavBox> obstacles,
                                            const NavBuildSettings& settings, std::string label);
  /// The mesh of that key (built now if it has not been yet), or nullptr.
  static std::shared_ptr<NavMesh> Find(const std::string& key);
  /// Builds every registered mesh not built yet on a worker thread, so that none is built in
  /// the middle of play when its first area appears; a Find meanwhile waits for its own mesh.
  static void BuildAllInBackground();
  /// Waits until the background build (if any) has finished.
  static void WaitForBackgroundBuild();
  /// Whether the mesh of that key has been built (or tried) yet.
  static bool IsBuilt(const std::string& key);

  ~NavMesh();

  /// The point of the mesh nearest `p` within the search box `halfExtents` (mesh frame).
  /// `overPolygon` tells whether `p` lies above or below the polygon found.
  bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out,
               bool* overPolygon = nullptr) const;
  int polygonCount() const;
  const glm::vec3& boundsMin() const { return boundsMin_; }
  const glm::vec3& boundsMax() const { return boundsMax_; }
  const NavBuildSettings& settings() const { return settings_; }

  struct Detail;    // the Detour objects, for the agents
  struct Building;  // a build under way, one of Recast's steps at a time (NavMesh.cpp)
  Detail& detail() const { return *detail_; }

 private:
  NavMesh() = default;
  std::unique_ptr<Detail> detail_;
  glm::vec3 boundsMin_{0}, boundsMax_{0};
  NavBuildSettings settings_;
};

}  // namespace lc

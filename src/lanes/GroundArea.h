// GroundArea: a hand-made map (construction site, harbour, park, ...) laid by the stream inside
// a ground block, framed by roads. Each activation parks random cars on the map's car spots and
// raises rows of background buildings along its sides; a frame later it probes the ground from
// above for free spots and lays its pick-ups there. While the cat is on it, dogs appear at its
// spawn point (the run controller reads DogCreatePos). Its dogs may chase the cat onto the road
// triple behind it and ahead of it: the navigation mesh reaches over both as zones, and the area
// opens each zone while road lanes of the stream lie there (the lanes ahead are laid later, and
// those behind are recycled first). Recycling gives back the buildings and the parked cars it
// laid, so a pooled map shows only the cars of its current life.
#pragma once

#include <string>
#include <vector>

#include "lanes/RunArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/tasks/Task.h"

class RunStream;
namespace lc {
class NavMeshSurface;
}

class GroundArea : public RunArea {
 public:
  float DecorationBuildingDistance = 0;  ///< X distance of the decoration rows (template), m
  bool LeftDecoration = false;           ///< a row on the -X side (template)
  bool RightDecoration = false;          ///< a row on the +X side (template)
  std::vector<lc::Ref<lc::GameObject>> buildings;  ///< decoration buildings of this activation
  std::vector<lc::Ref<lc::Transform>> CarPosList;  ///< spots (position and facing) for parked cars
  float CarBornRate = 0;                           ///< chance per spot of a parked car (template)
  std::vector<std::string> carList;                ///< templates of the parked cars
  std::vector<lc::Ref<lc::GameObject>> cars;       ///< parked cars of this activation

  GroundArea();

  /// Installs the pick-up table (the area's creation step).
  void Awake() override;
  /// Parks cars, raises the decoration rows and starts the recycling watch.
  void Active() override;
  /// Opens the mesh's road zones where road lanes lie, once the stream's lanes have changed.
  void Update() override;
  /// Probes for spots and lays the pick-ups one frame later.
  void CreateItemOnGround() override;
  /// Gives back the decoration buildings and the parked cars, then the base's recycling.
  void Reycle() override;
  /// Its solid volumes (walls, props, parked cars, buildings), its pipes and its electric
  /// boxes' shock areas: a walkable area to find a way through. Judged by a way from its near
  /// edge to its far edge.
  void Describe(LaneDescription& out) const override;

  /// Probes 100 random spots from 20 m above, keeps those over floor and off obstacles, and
  /// lays the pick-ups on them.
  lc::Task GetItemPos();

 private:
  /// Whether lanes of the stream cover world z from `z0` to `z1` (outside this map) and all
  /// of them are roads.
  bool RoadsUnder(const RunStream& run, float z0, float z1) const;

  lc::Ref<lc::NavMeshSurface> surface_;
  // The stream's lanes when the zones were last set: count, oldest and newest.
  size_t seenLanes_ = 0;
  const void* seenFirst_ = nullptr;
  const void* seenLast_ = nullptr;
  std::vector<glm::vec3> spots_;
  std::vector<lc::RaycastHit> hits_;                  // used within one probe only
  mutable std::vector<lc::Collider*> volumeScratch_;  // used within one Describe call only
};

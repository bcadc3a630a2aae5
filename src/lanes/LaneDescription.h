// LaneDescription: what a cat crossing a lane meets there, in the form both of the lane's readers
// use: the autopilot plays from it, and the fairness checker judges the lane by it. Each lane
// kind fills it (LineBase::Describe) from what is on the lane now (what moves, where and how
// fast; what stands in the way; water and what floats on it; what kills; what lies there to pick
// up; the pipes of a map) and from the promises its kind keeps to every player (a road's speed
// and the least gap its tier allows, how long a rail light shows before its train). It never
// tells a draw the lane has made and not shown yet: when a road sends its next car, a rail lane's
// countdown. The kind's fairness rule comes with it (`judge`), so a kind is described and judged
// in its own files and no reader needs to know the kinds.
//
// Positions are world metres (X across the playfield, Z along the stream), speeds m/s along X.
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "common/ItemType.h"

namespace lc {
class Collider;
}

/// An axis-aligned box in the world, metres.
struct LaneBox {
  glm::vec3 min{0}, max{0};
};

/// A volume and its motion: `box` now, then along X at `vx` from `start` seconds on.
struct LaneMover {
  LaneBox box;
  float vx = 0;
  float start = 0;
};

/// A rail lane's warning light, as a player sees it.
enum class RailLight : unsigned char { Dark, Warning, Running };

/// What the fairness rules know about the cat: sizes in metres, speed in m/s.
struct FairnessCat {
  float walkSpeed = 4.5f;
  float width = 0.6f;            ///< across X, facing forward
  float depth = 0.9f;            ///< along Z, facing forward
  float fieldHalfWidth = 30.5f;  ///< the side walls' inner faces, either side of x = 0
  float swimSeconds = 8;         ///< how long a rested cat's power lasts in water
};

/// One lane judged: the slack is how many seconds (or metres, for rows) the cat has to spare
/// at worst; below zero the lane cannot be crossed as laid.
struct FairnessVerdict {
  float slack = 0;
  std::string why;  ///< what was measured, for the report
};

struct LaneDescription;

/// A kind's fairness rule: can a cat at walking speed cross the lane `lane` describes? `before`
/// describes the lanes laid before it in its block, the nearest last.
using LaneJudge = FairnessVerdict (*)(const LaneDescription& lane,
                                      std::span<const LaneDescription> before,
                                      const FairnessCat& cat);

struct LaneDescription {
  const char* kind = "";      ///< the lane kind as reports name it: "CarLine", "River", ...
  LaneJudge judge = nullptr;  ///< the kind's fairness rule; none: the lane goes unchecked
  float z0 = 0, z1 = 0;       ///< the lane's near and far edges
  float width = 0;            ///< z1 - z0, as the lane was made: whole metres
  float x = 0;                ///< the lane's own X (its middle)

  /// A road: the cars it still sends leave `fromX` at `vx` (m/s, signed), at least `minGap`
  /// seconds apart by the tier in force. `sinceSent`: how long the newest car on the road has
  /// been under way, by how far it is from `fromX` (-1: no car on the road).
  struct Road {
    bool present = false;
    float fromX = 0, vx = 0, speed = 0, minGap = 0;
    float sinceSent = -1;
  } road;
  /// Every body volume of the cars on the road now, with its car's motion.
  std::vector<LaneMover> cars;

  /// A rail lane: its light and what every rail lane promises about its train.
  struct Rail {
    bool present = false;
    RailLight light = RailLight::Dark;
    float speed = 0;         ///< the train's, m/s
    float warning = 1;       ///< seconds the light shows before the train sets off
    float parkDistance = 0;  ///< metres from the lane's middle to where the train waits
    float trainLength = 0;   ///< along X, metres
    float trainDepth = 0;    ///< along Z: the band of the track the train sweeps
  } rail;
  /// The train's volumes while its light is on, with the train's motion (start 0: the reader
  /// times the light itself).
  std::vector<LaneMover> train;

  /// What stops a walker: trees, poles, a map's walls and props (its solid volumes, any height).
  std::vector<LaneBox> solids;
  /// A hand-made map: its solids shape a walkable area to find a way through, not a row.
  bool map = false;

  /// Water to swim: its surface (a river lane's whole Z range) and the way its current flows.
  struct Water {
    bool present = false;
    bool open = false;  ///< nothing to stand on: it must be swum
    float current = 0;  ///< -1 or +1: the way the current pushes a swimmer along X
  } water;
  /// What bears the cat over water: wood, animals' backs, stones and turtles' shells while they
  /// are up. `start` is how long a turtle's shell holds yet (0: as long as one looks).
  std::vector<LaneMover> footholds;
  /// What bites: the animals' heads, with their motion.
  std::vector<LaneMover> biters;
  /// Volumes that kill on contact and never move (the far reaches of a river).
  std::vector<LaneBox> deadly;

  /// A pick-up lying on the lane.
  struct Pickup {
    ItemType type = ItemType::None;
    glm::vec3 at{0};
  };
  std::vector<Pickup> pickups;

  /// A pipe of a map: walking into its mouth brings the cat out at `exit`.
  struct Pipe {
    LaneBox mouth;
    glm::vec3 exit{0};
  };
  std::vector<Pipe> pipes;

  /// Empties every list (keeping its room) and resets the rest.
  void Clear();
};

/// The world box of a collider (a box or a sphere, with its object's rotation and scale); false
/// (and `out` untouched) for none or a capsule.
bool BoxBounds(const lc::Collider* collider, LaneBox& out);

// Autopilot: a player made of code. Once per frame, in the input phase, it looks at what a
// player sees on the screen (each lane's description: the cars and trains and how they move, a
// rail lane's warning light, obstacles, water and what floats on it, pick-ups; and the dogs) and
// works the same controls a player has: the stick, the run button and the hiss button. It never
// reads what the game has drawn but not shown (a road's next spawn time, a rail lane's
// countdown): cars that may still come from a road's end and trains that may be announced at
// any moment are assumed to come as soon as they could.
//
// Planning is a search over a short future on a grid of walking and running steps: every three
// frames it finds where the cat can be within 2.5 s without meeting a predicted mover, crossing
// roads and tracks straight and without stopping, never lingering in the water, riding what
// floats (and drifting with it), and takes the first step of the plan that gets furthest: along
// the stream, or through a map by the shortest way round its solid volumes (pipes included) to
// its far edge. A hungry or tired cat goes for the food it sees; the plan swims no further than
// the cat's power lasts (unless it is in the water already, when the nearest bank is the way); a
// dog close by is hissed at. A cat that has stood still for seconds tries another way, and after
// longer still, with all the power it can have, swims for it.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "lanes/LaneDescription.h"
#include "platform/core/Object.h"

class CatControl;
class RoundControl;

class Autopilot {
 public:
  struct Options {
    /// After a death, play again (the death screen's Confirm) once the screen has settled;
    /// otherwise the autopilot stops steering and `finished()` turns true.
    bool restart = false;
  };
  /// One finished run.
  struct Result {
    float score = 0;          ///< the run's score, metres
    std::string death;        ///< the death reason's label key
    double seconds = 0;       ///< game seconds from the start of the run to the death
    std::string lane;         ///< the kind of lane the cat was on at the end ("River", ...)
    double longestStill = 0;  ///< the longest the cat stood still (within half a metre), seconds
    int stills = 0;           ///< how often it stood still for more than 5 s
    std::string stillLane;    ///< the kind of lane of the longest stand-still
  };

  Autopilot() = default;
  explicit Autopilot(Options options) : options_(options) {}

  /// Reads the game and sets this frame's controls on Input. Call once per frame after the
  /// backend (and any input script) has written its own input.
  void Drive();

  /// Runs that ended in a death, oldest first.
  const std::vector<Result>& results() const { return results_; }
  /// The run being played, so far.
  const Result& playing() const { return current_; }
  /// A run has ended, its death screen has come up and no restart was asked for.
  bool finished() const { return finished_; }
  /// One JSON line per run: {"seed", "score", "death", "seconds", "lane", "still", "stills",
  /// "stillLane"};
  /// a run still going is reported with an empty "death".
  std::string Report(uint64_t seed) const;

 private:
  /// A volume as the planner sees it: an X range that moves along X from `start` seconds on
  /// (static when vx is 0), over a Z band. A stream is every car a road may still send: from
  /// the road's end, the X range grows toward the far side at vx from `start` seconds on. `grow` widens it every way
  /// (m/s, up to `reach` metres): a dog that may come closer.
  struct Mover {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float vx = 0;
    float start = 0;
    bool stream = false;
    bool rowsOnly = false;  ///< no danger now, but the rows are a lane to cross, not to stand on
    float grow = 0, reach = 0;
    bool straight = true;  ///< its rows are crossed straight and without a stop (roads, rails)
  };
  /// Something to stand on over water: its box now, its drift, and how long it holds (0: for
  /// as long as the plan looks).
  struct Foothold {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float vx = 0;
    float until = 0;
  };
  /// A map's walkable area as a grid of half-metre cells: the walk left from each to the map's
  /// far edge, round its solid volumes and through its pipes.
  struct AreaField {
    const void* lane = nullptr;
    float z0 = 0, z1 = 0;  ///< the map's near and far edges
    int nx = 0, nz = 0;
    std::vector<float> left;    ///< metres to the far edge; < 0: no way from there
    std::vector<char> blocked;  ///< a solid volume is within the cat's reach
    bool Covers(float z) const { return z >= z0 - 0.5f && z <= z1 + 0.5f; }
    int Cell(float x, float z) const;
  };

  void Observe(RoundControl& rc, CatControl& cat);
  /// The description of the run's lane `at`, made at most once per look; none past the end.
  const LaneDescription* Described(const RoundControl& rc, size_t at);
  /// The walkable-area field of the map `d` describes, made the first time it is seen.
  const AreaField& FieldOf(const void* lane, const LaneDescription& d);
  /// Fills the plan for the cat at `origin`; returns the first step's world direction
  /// (zero: stand still) and whether to run.
  /// `heading`: the way the cat faces on the ground, where it sets off before it has turned.
  glm::vec2 Plan(const glm::vec3& origin, glm::vec2 heading, float cell, bool canRun, bool& run);
  bool Safe(float x, float z, int step, const std::vector<int>& near) const;
  bool Blocked(float x, float z) const;
  /// The foothold under the cat's middle at (x, z) after `step` steps, or -1.
  int FootAt(float x, float z, int step) const;
  /// How far along the way a place is: its Z, or where a map's shortest way from it would be.
  float Progress(float x, float z, bool& inMap) const;
  static bool Touches(const Mover& obstacle, float x, float z);
  void SetControls(glm::vec2 worldDirection, bool run, bool hiss);
  void NoteDeath(RoundControl& rc, CatControl& cat);
  void NoteStill(const glm::vec3& at, double now);

  Options options_;
  std::vector<Result> results_;
  bool finished_ = false;

  // The run being played.
  lc::Ref<RoundControl> round_;  ///< the run controller of the run being played
  double runStart_ = 0;
  bool deathNoted_ = false;
  double deathAt_ = 0;
  Result current_;  ///< the run being played, so far

  // What was seen.
  std::vector<Mover> movers_;
  std::vector<Mover> obstacles_;
  std::vector<Foothold> footholds_;
  std::vector<glm::vec2> water_;  ///< Z bands of water to swim
  bool waterAhead_ = false;       ///< water starts a few metres ahead
  std::vector<const AreaField*> fieldsInView_;
  bool food_ = false;  ///< the cat goes for food, at foodAt_ (x, z)
  glm::vec2 foodAt_{0};
  double foodOffUntil_ = 0;  ///< unscaled seconds: until then the cat passes food by
  bool dogNear_ = false;
  float power_ = 0;                    ///< the cat's power, with its extra power
  float maxPower_ = 0;                 ///< the most it can have now
  bool swimming_ = false;              ///< the cat is in the water, on nothing
  float swimCost_ = 10;                ///< power per second in the water
  std::vector<LaneDescription> seen_;  ///< by the run's lane index, made on demand per look
  std::vector<char> described_;        ///< which of seen_ this look has made
  /// Maps seen lately; a deque, so that a field made in a look keeps the ones already in view.
  std::deque<AreaField> fields_;
  /// When each rail lane's warning was first seen (unscaled seconds), by lane.
  std::unordered_map<const void*, double> warnings_;

  // Standing still: since when the cat has been within half a metre of `stillAt_`.
  glm::vec2 stillAt_{0};
  double stillSince_ = 0;
  bool stillCounted_ = false;
  bool stuck_ = false;     ///< stood still for long: try another way
  bool hopeless_ = false;  ///< stood still for longer yet: swim if need be
  float furthest_ = 0;     ///< the furthest Z reached, and when (game seconds)
  double furthestAt_ = 0;
  bool stalled_ = false;  ///< no further for as long: swim if need be

  // The plan, and its first step kept until the next plan.
  glm::vec2 from_{0};  ///< where the plan starts (x, z)
  int framesToPlan_ = 0;
  glm::vec2 direction_{0};
  bool run_ = false;
  bool creep_ = false;    ///< the first step is half a step
  bool planned_ = false;  ///< the last plan found a safe way at all
  int lastMove_ = -1;
  std::vector<signed char> safeCache_;
  std::vector<int16_t> footCache_;
  std::vector<float> foodLeft_;              ///< per grid cell, the walk to the food
  std::vector<std::vector<int>> rowMovers_;  ///< per grid row, the movers whose band it meets
  std::vector<std::pair<float, int>> heap_;  ///< scratch of the area fields' search
};

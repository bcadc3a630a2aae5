// Autopilot: a player made of code. Once per frame, in the input phase, it looks at what a
// player sees on the screen (the cat, the lanes around it, the cars and trains on them and how
// they move, a rail lane's warning light, obstacles, pick-ups, dogs) and works the same
// controls a player has: the stick, the run button and the hiss button. It never reads what
// the game has drawn but not shown (a road's next spawn time, a rail lane's countdown): cars that
// may still come from a road's end and trains that may be announced at any moment are assumed
// to come as soon as they could.
//
// Planning is a search over a short future on a grid of walking steps: every three frames it
// finds the furthest point the cat can reach within 2.5 s without meeting a predicted mover,
// crossing roads and tracks straight and without stopping, preferring to end where it can stand,
// and takes the first step of that plan. A hungry cat goes for the food it sees; a river is swum
// straight across once the cat has the power for all of it.
#pragma once

#include <cstdint>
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
    float score = 0;     ///< the run's score, metres
    std::string death;   ///< the death reason's label key
    double seconds = 0;  ///< game seconds from the start of the run to the death
  };

  Autopilot() = default;
  explicit Autopilot(Options options) : options_(options) {}

  /// Reads the game and sets this frame's controls on Input. Call once per frame after the
  /// backend (and any input script) has written its own input.
  void Drive();

  /// Runs that ended in a death, oldest first.
  const std::vector<Result>& results() const { return results_; }
  /// A run has ended, its death screen has come up and no restart was asked for.
  bool finished() const { return finished_; }
  /// One JSON line per run: {"seed", "score", "death", "seconds"}; a run still going is
  /// reported with an empty "death".
  std::string Report(uint64_t seed) const;

 private:
  /// A volume as the planner sees it: an X range that moves along X from `start` seconds on
  /// (static when vx is 0), over a Z band. A stream is every car a road may still send: from
  /// the road's end, the X range grows toward the far side at vx.
  struct Mover {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float vx = 0;
    float start = 0;
    bool stream = false;
    bool rowsOnly = false;  ///< no danger now, but the rows are a lane to cross, not to stand on
  };

  void Observe(RoundControl& rc, CatControl& cat);
  /// The description of the run's lane `at`, made at most once per look; none past the end.
  const LaneDescription* Described(const RoundControl& rc, size_t at);
  /// Fills the plan for the cat at `origin`; returns the first step's world direction
  /// (zero: stand still) and whether to run.
  /// `heading`: the cat's current direction of travel on the ground (zero when standing).
  /// `heading`: the way the cat faces on the ground, where it sets off before it has turned.
  glm::vec2 Plan(const glm::vec3& origin, glm::vec2 heading, float cell, bool canRun, bool& run);
  bool Safe(float x, float z, int step) const;
  bool Blocked(float x, float z) const;
  static bool Touches(const Mover& obstacle, float x, float z);
  void SetControls(glm::vec2 worldDirection, bool run, bool hiss);
  void NoteDeath(RoundControl& rc, CatControl& cat);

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
  bool food_ = false;  ///< a hungry cat sees food ahead, at foodAt_ (x, z)
  glm::vec2 foodAt_{0};
  bool dogNear_ = false;
  std::vector<LaneDescription> seen_;  ///< by the run's lane index, made on demand per look
  std::vector<char> described_;        ///< which of seen_ this look has made
  /// When each rail lane's warning was first seen (unscaled seconds), by lane.
  std::unordered_map<const void*, double> warnings_;

  // The plan, and its first step kept until the next plan.
  int framesToPlan_ = 0;
  glm::vec2 direction_{0};
  bool run_ = false;
  int lastMove_ = -1;
  std::vector<signed char> safeCache_;
};

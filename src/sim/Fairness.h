// Fairness: whether a cat at walking speed can cross every block the lane stream lays. It lays
// blocks with the run's own stream (the real grammar, the real templates and the tier in force
// at each distance), runs no frames, and checks each lane of a block against what its kind
// promises a player: a road's shortest gap between cars against the time to walk across its
// cars' path, a rail lane's warning and the train's approach against the time to walk across
// the track, a grass lane's obstacle row against the cat's width, a stretch of open water
// against how long the cat's power lasts when it swims, a ground area's solid volumes against
// a way from its near edge to its far edge. Each lane kind brings its own
// rule (`FairnessRule`); a kind without one is counted as unchecked, so a new kind shows up in
// the table until its rule is written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class LineBase;
class RoundControl;

/// What the rules know about the cat: sizes in metres, speed in m/s.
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

/// The rule of one lane kind. `Applies` picks the lanes it judges; `Judge` measures one.
struct FairnessRule {
  std::string kind;
  std::function<bool(const LineBase&)> Applies;
  std::function<FairnessVerdict(const LineBase&, const RoundControl&, const FairnessCat&)> Judge;
};

class FairnessChecker {
 public:
  struct Finding {
    uint64_t seed = 0;
    int block = 0;          ///< blocks laid before it in this seed's stream
    std::string kind;       ///< the lane kind
    std::string blockKind;  ///< the block it belongs to ("CarLine", "Grass", ...)
    float z = 0;            ///< the lane's near edge
    FairnessVerdict verdict;
  };
  struct KindStats {
    long lanes = 0, unfair = 0;
    float worst = 1e9f;  ///< the smallest slack seen
  };
  struct Report {
    long seeds = 0, blocks = 0;
    std::map<std::string, long> blocksByKind;
    std::map<std::string, KindStats> lanes;  ///< by lane kind; "unchecked" for kinds without a rule
    std::vector<Finding> unfair;             ///< every lane that cannot be crossed
  };

  /// Works on the run controller of a loaded play scene; its stream is laid anew per seed.
  /// The built-in rules are road, rail, grass, river, ground area and the road divider.
  FairnessChecker(RoundControl& rc, FairnessCat cat);

  /// Adds (or replaces, by kind) the rule of a lane kind.
  void AddRule(FairnessRule rule);

  /// Lays the stream of `seed` from the start line to `distance` metres and judges every lane.
  void CheckSeed(uint64_t seed, float distance, Report& report);

  /// The report as a table, and the first `limit` findings.
  static std::string Format(const Report& report, size_t limit = 20);

 private:
  void ClearStream();

  RoundControl& rc_;
  FairnessCat cat_;
  std::vector<FairnessRule> rules_;
  float startDistance_ = 0;
};

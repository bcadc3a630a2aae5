// Fairness: whether a cat at walking speed can cross every block the lane stream lays. It lays
// blocks with the run's own stream (the real grammar, the real templates and the tier in force
// at each distance), runs no frames, and judges each lane by its description (LaneDescription)
// with the rule its kind brings: a road's shortest gap between cars against the time to walk
// across its cars' path, a rail lane's warning and the train's approach against the time to
// walk across the track, a grass lane's obstacle row against the cat's width, a stretch of open
// water against how long the cat's power lasts when it swims, a ground area's solid volumes
// against a way from its near edge to its far edge. A kind without a rule is counted as
// unchecked, so a new kind shows up in the table until its rule is written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "lanes/LaneDescription.h"

class RoundControl;

/// A rule given to the checker for lanes of one kind, in place of the rule the kind brings.
/// `Applies` picks the lanes it judges (of that kind, the others go unchecked); `Judge`
/// measures one, with the lanes laid before it in its block.
struct FairnessRule {
  std::string kind;
  std::function<bool(const LaneDescription&)> Applies;
  std::function<FairnessVerdict(const LaneDescription&, std::span<const LaneDescription> before,
                                const FairnessCat&)>
      Judge;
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
  FairnessChecker(RoundControl& rc, FairnessCat cat);

  /// Puts (or replaces, by kind) a rule in place of the one that kind brings.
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
  std::vector<LaneDescription> block_;  ///< the lanes of the block being judged
};

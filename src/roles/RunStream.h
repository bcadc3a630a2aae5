// RunStream: the run as the world on its lanes asks of it: the difficulty tier in force, the
// player's cat, the lane laid last, the ground area the cat is in, lanes and dogs leaving the
// run, and the cat-tree event. The run controller plays this role; between runs (tests of a part
// alone, tools) there is none and the world goes on without it.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>

#include "common/DifficultInfo.h"

class RunCat;
class RunDog;
namespace lc {
class Component;
class GameObject;
}  // namespace lc

class RunStream {
 public:
  /// The run of the current play scene (the run controller's Instance); nullptr if none.
  static RunStream* Current();

  /// The tier in force; nullptr before the run has one.
  virtual const DifficultInfo* TierInForce() const = 0;
  /// The player's cat; nullptr if none.
  virtual RunCat* TheCat() const = 0;
  /// The lane laid last (the one before a lane being laid now); nullptr if none.
  virtual lc::Component* LastLaidLane() const = 0;
  /// The run's live lanes, oldest first: how many there are, and the one at `i` (nullptr
  /// past the end).
  virtual size_t LaneCount() const = 0;
  virtual lc::Component* LaneAt(size_t i) const = 0;
  /// The cat entered the ground-area volume `volume` (part of an area's object).
  virtual void CatEntersArea(const lc::GameObject& volume) = 0;
  /// The cat left the ground area it was in.
  virtual void CatLeavesArea() = 0;
  /// `lane` is recycled: it leaves the run's lanes.
  virtual void LaneLeaves(lc::Component& lane) = 0;
  /// `dog` is given back: it leaves the run's dogs.
  virtual void DogLeaves(RunDog& dog) = 0;
  /// The place of `dog` among the run's dogs in spawn order; their count if it is not there.
  virtual size_t DogPlace(const RunDog& dog) const = 0;
  /// The cat-tree event at `pos`: dogs within `distance` blown away, the tree shown, and
  /// blasts for `seconds`.
  virtual void CatTree(const glm::vec3& pos, float distance, float seconds) = 0;

 protected:
  ~RunStream() = default;
};

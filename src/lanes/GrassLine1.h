// GrassLine1: the grass lane, the quiet lane of the stream: two border rows of trees at the far
// left and right, a few trees (rarely a utility pole) standing in the way, tufts of grass, and
// pick-ups on the spots the obstacles leave free. Carried by "GrassLine01" and "GrassLine02".
#pragma once

#include <vector>

#include "lanes/LineBase.h"

class GrassLine1 : public LineBase {
 public:
  std::vector<lc::Ref<lc::GameObject>> Trees;        ///< the 20 border trees
  std::vector<lc::Ref<lc::GameObject>> RandomTress;  ///< obstacle trees and the pole
  std::vector<glm::vec3> CanPlaceItemPosList;        ///< free grid spots of this activation

  /// Installs the grass pick-up table; replaces the base's creation step (keeps 35 m).
  void Awake() override;
  void Active() override;
  /// Returns CanPlaceItemPosList itself, so laid pick-ups consume the free spots.
  std::vector<glm::vec3>& GetAvailablePosList() override;
  void Reycle() override;
  /// Its obstacles' solid volumes (the border trees stand beyond the walls). Judged by the
  /// row's widest opening against the cat's width.
  void Describe(LaneDescription& out) const override;
  /// Gives the obstacles back; border trees and tufts stay, their spots stay taken.
  void RemoveStoneAndTrees();
  /// A random tree or stone under this lane, activated.
  lc::GameObject* GetTree();
  /// A random grass tuft under this lane, activated.
  lc::GameObject* GetGrass();

 private:
  // Tufts are not part of the lane's contract; they are given back with the lane so a reused
  // lane does not pile up the tufts of its earlier lives.
  std::vector<lc::Ref<lc::GameObject>> grass_;
  std::vector<glm::vec3> grassSpots_;
  mutable std::vector<lc::Collider*> volumeScratch_;  // used within one call only
};

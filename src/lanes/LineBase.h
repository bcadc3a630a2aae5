// LineBase: the lane contract of the lane stream. A lane covers z from its position to
// position + Width across the whole X range; the stream places it, activates it and may ask it
// to lay its pick-ups. Each live lane watches the cat and, once the cat is far enough past its
// far edge, recycles itself: its contents go back, dogs on it die, and it returns to its pool
// and leaves the run's lane list. Grass, road, rail, river and ground lanes derive from it; the
// road divider strip is a plain LineBase.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "common/ItemGenerationInfo.h"
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"
#include "platform/tasks/Task.h"

class AudioBoy;
class LaneItem;
struct LaneDescription;

class LineBase : public lc::Component {
 public:
  lc::Ref<AudioBoy> AB;          ///< a sound player of the lane, if its template sets one
  int Width = 0;                 ///< metres along Z (template)
  int Height = 60;               ///< metres across X covered by the item grid
  float baseDistance = 1;        ///< multiplier of Width in the cat-in-lane test
  float disappearDistance = 35;  ///< metres the cat must be past the far edge to recycle
  bool isActive = false;         ///< live in the stream

  LineBase();
  /// The lane's pick-up table, installed by the lane kind's creation step; empty for none.
  std::vector<ItemGenerationInfo> ItemGenerationInfoList;

  /// Starts the lane in the stream; replacements must set isActive and start the watch.
  virtual void Active();
  /// Ends the lane and returns it to its pool. Called only by the watch; replacements release
  /// their own content first and call the base last.
  virtual void Reycle();
  /// Lays the lane's pick-ups on free grid spots, one table row after another.
  virtual void CreateItemOnGround();
  /// Candidate item positions (world). The base rebuilds its grid at each call; the list is
  /// consumed by CreateItemOnGround.
  virtual std::vector<glm::vec3>& GetAvailablePosList();

  /// The recycling watch: one per activation, checks the cat every frame.
  lc::Task DisappearControl();
  /// The cat is inside the lane: z < cat z <= z + baseDistance x Width.
  bool PlayerInArea() const;

  /// What a crosser meets on the lane now, and its kind's fairness rule (LaneDescription).
  /// The base gives the lane's Z range and its pick-ups; a plain lane (the road divider) is
  /// open ground. Lane kinds call the base first, then add their own.
  virtual void Describe(LaneDescription& out) const;

  /// The base's creation step: derives disappearDistance from Width. Lane kinds with a
  /// creation step of their own replace it.
  void Awake() override;
  void OnDestroy() override;

 protected:
  /// Fills `out` with the base's grid of positions: 2 m cells, column by column from -X.
  void BuildGrid(std::vector<glm::vec3>& out) const;
  /// Builds the base's grid once at creation, so that its list has room for every later life.
  void ReserveGrid();
  /// The item loop over the spots `P` (world positions, consumed): table order, MaxNum chances
  /// per row, each item at a spot taken out of `P` plus 1 m, born at once.
  void PlaceItems(std::vector<glm::vec3>& P);

 private:
  /// Kills the dogs whose volumes (tagged "Dog") lie over the lane; returns the volumes hit.
  int SweepDogs();

  std::vector<glm::vec3> grid_;
  std::vector<LaneItem*> itemScratch_;  // used within one Reycle call only
};

// TitleBackdrop: keeps the title scene's little world alive behind the menu. Its road lanes
// send cars across both ways, its rail lanes run their warned trains, and the cat of the
// selected skin sits idling on the grass, so the player sees the skin the next run uses.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tasks/Task.h"

class CarBorn;
class TrainLine;
namespace lc {
class Transform;
}

class TitleBackdrop : public lc::Component {
 public:
  std::vector<lc::Ref<CarBorn>> roads;     ///< road lanes of the backdrop (scene)
  std::vector<lc::Ref<TrainLine>> trains;  ///< rail lanes of the backdrop (scene)
  lc::Ref<lc::Transform> catSpot;          ///< where the selected cat sits (scene)
  float carSpeed = 6;                      ///< m/s
  float carInterval = 4;                   ///< seconds between the cars of one lane
  float carStartX = 26;                    ///< metres to the side where cars come in and run out
  /// The cat skin shown; the selected one when empty.
  std::string catSkinId;

  void Start() override;
  /// Shows the cat of `skinId` at the spot in place of the one shown.
  void ShowCat(const std::string& skinId);
  const std::string& shownCatId() const { return shownCat_; }

 private:
  lc::Task RoadTask(lc::Ref<CarBorn> road, bool leftward, float firstX);
  lc::Ref<lc::GameObject> cat_;
  std::string shownCat_;
};

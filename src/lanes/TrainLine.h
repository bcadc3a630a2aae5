// TrainLine: the rail lane. It owns one train, parked 70 m to one side, and cycles: wait a
// random interval, reset the train and show the warning for 1 s, then drive it across at speed
// for 3 s, where it stays until the next warning. A horn sounds when the cat is on the lane as
// the train starts. The train kills through its own volumes; the lane only moves it. Carried
// by the template "TrainRoad".
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "lanes/LineBase.h"
#include "platform/tasks/Cancellation.h"

namespace lc {
class Animator;
class Collider;
}  // namespace lc

class TrainLine : public LineBase {
 public:
  bool LeftOrRight = false;           ///< true: parks at +70 m and runs toward -X
  float Speed = 90;                   ///< m/s (template)
  float Interval = 0;                 ///< seconds until the next warning; counted down every frame
  lc::Ref<lc::GameObject> MyTrain;    ///< this activation's train, a child of the lane
  lc::Ref<lc::Animator> SingalLight;  ///< the warning light (template child)
  glm::vec3 TrainDefaultPos{0};       ///< parking position of this activation (world)
  float MinInterval = 0, MaxInterval = 0;  ///< seconds between trains (template)
  lc::CancellationTokenSource cts;
  bool trainIsRunning = false;  ///< from the start of a warning until the train has passed
  bool catIn = false;           ///< the cat's box is inside the lane's trigger volume
  /// The light trigger set last: "Normal", "Prepare" or "TrainRun".
  std::string lightState;

  void Active() override;
  void Reycle() override;
  lc::Task TrainTask();
  lc::Task PrepareLaunchTrain();
  lc::Task TrainRunning();
  void ResetTrainPos();
  /// The light and, while it is on, the train's volumes; what every rail lane promises (the
  /// light's second of warning, the train's speed, length and where it waits), never the
  /// countdown to the next train. Judged by the warning and the approach against the walk
  /// across the track.
  void Describe(LaneDescription& out) const override;

  void OnTriggerEnter(lc::Collider& other) override;
  void OnTriggerExit(lc::Collider& other) override;
  /// The tags its trigger hooks read.
  static constexpr lc::TriggerTags<TrainLine, 1> kTriggerTags{{"CatBox"}};

 private:
  void SetLight(const char* trigger);

  mutable std::vector<lc::Collider*> volumeScratch_;  // used within one call only
};

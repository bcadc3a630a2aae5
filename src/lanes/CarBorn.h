// CarBorn: the road lane. Each activation draws one direction and one speed from the tier in
// force, sends the first car at once and another after each random interval until the lane is
// recycled; the interval range is read anew before every wait, so a new tier shows at once.
// Carried by the template "CarLine".
#pragma once

#include "lanes/LineBase.h"
#include "platform/tasks/Cancellation.h"

class Car;

class CarBorn : public LineBase {
 public:
  bool LeftOrRight = false;  ///< true: cars start at +50 m and drive toward -X
  float speed = 0;           ///< m/s of every car of this activation
  lc::CancellationTokenSource cts;

  /// Installs the road pick-up table; replaces the base's creation step (keeps 35 m).
  void Awake() override;
  void Active() override;
  void Reycle() override;
  /// The cars on the road and the cars to come: from the road's end, at its speed, no sooner
  /// than the tier's least interval after each other. Judged by the gap between cars against
  /// the walk across their path.
  void Describe(LaneDescription& out) const override;
  lc::Task CreateCarTask();
  /// A random car under this lane, placed at its start.
  Car* GetCar();
  void SetCarDirect(Car& car);

 private:
  mutable std::vector<Car*> carScratch_;  // used within one call only
};

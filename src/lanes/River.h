// River: the river lane, a strip of water the cat must cross. Each activation draws one of four
// layouts (floating wood drifting with the current, alligators and hippos swimming across, a
// fixed row of stones and turtles that carries the river's pick-ups, or open water) and the
// direction of its current. The river never moves the cat: the cat probes what lies below it
// and swims in the water surface ("Water"), rides wood and animals, and drowns in the deadly
// volumes ("RiverDeadArea") of the template; it reads the current from Direct. Carried by the
// template "River".
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "lanes/LineBase.h"
#include "platform/tasks/Cancellation.h"

class Alligator;
class Car;
namespace lc {
class Collider;
}
class LaneItem;

class River : public LineBase {
 public:
  River();

  int Type = -1;               ///< 2 stones and turtles, 1 animals, 0 floating wood, -1 open water
  float woodSpeed = 0;         ///< m/s of every wood of this activation
  bool leftOrRight = false;    ///< true: the current (and the wood) flows toward +X
  glm::vec3 Direct{-1, 0, 0};  ///< unit vector of the current, read by the swimming cat
  lc::CancellationTokenSource cts;
  /// World points above the footholds where a pick-up may go; each is used at most once.
  std::vector<glm::vec3> ItemPos;
  std::vector<lc::Ref<lc::GameObject>> stoneList;  ///< stones and turtles of this layout
  std::vector<std::string> woodList;               ///< "Wood3", "Wood5", "Wood8"
  /// The banks that let a swimmer out onto dry land (template): a shallow slope at the near
  /// edge for a swimmer that turns back, and a climbable lip at the far edge. Both are
  /// switched off where two rivers join.
  lc::Ref<lc::GameObject> BankNear, BankFar;
  /// Per activation: the animals swim toward +X (true) and at this speed, m/s.
  bool AlligatorDirect = false;
  float AlligatorSpeed = 0;

  /// Installs the river pick-up table; replaces the base's creation step (keeps 35 m).
  void Awake() override;
  void Active() override;
  void Reycle() override;
  /// Places the pick-ups on the stones and turtles of this layout, one try per table row.
  void CreateItemOnGround() override;
  /// The water and its current, what floats on it (wood, animals' backs, stones, turtles that
  /// are up) and what bites, the deadly reaches at its ends. Judged by the open water to swim
  /// in one go against how long the cat's power lasts.
  void Describe(LaneDescription& out) const override;

  lc::Task CreateFloatingWood();
  lc::Task CreateAlligator();
  void CreateStoneAndGuiGui();
  /// A random wood under this river, placed at its entry point; `length` gets its metres.
  Car* GetWood(float& length);
  void SetCarDirect(Car& car);
  /// Appends up to `count` distinct integers of [min, max) to `result` (at least one).
  static void RandomPos(std::vector<int>& result, int min, int max, int count);
  /// Metres of a wood template: "Wood3" 3, "Wood5" 5, "Wood8" 8, anything else 3.
  static float WoodLength(const std::string& name);

 private:
  /// Rests a pick-up on a turtle's back so it sinks and surfaces with the turtle.
  static void RideTurtle(lc::GameObject& item, lc::GameObject& turtle);

  std::vector<lc::Ref<lc::GameObject>> itemFoot_;     // the foothold under each entry of ItemPos
  std::vector<int> cellScratch_;                      // the cells drawn for one layout of stones
  std::vector<LaneItem*> itemScratch_;                // used within one Reycle call only
  std::vector<Alligator*> animalScratch_;             // likewise
  std::vector<Car*> woodScratch_;                     // likewise
  mutable std::vector<lc::Collider*> volumeScratch_;  // used within one Describe call only
  mutable std::vector<Car*> floatScratch_;            // likewise
  mutable std::vector<Alligator*> swimmerScratch_;    // likewise
};

// PoolWarmUp: fills the object pools of a scene's busiest templates before play begins, so
// that a long run hands out reused objects instead of making new ones in the middle of play.
// The table is scene data: template names and how many copies to keep ready (the most a long
// run at the top tier holds at once, with some room), and how many dogs of the player's dog
// skin. Once the pools are full, everything sized by the count of objects gets room for all of
// them: the list of handed-out objects, and the physics world's records (no more volumes or
// bodies can be registered at once than exist).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

struct PoolReserve {
  std::string name;
  int count = 0;
};

class PoolWarmUp : public lc::Component {
 public:
  std::vector<PoolReserve> reserve;
  int dogs = 0;  ///< copies of the selected dog skin's template

  /// Tops each listed pool up to its count with new, inactive copies.
  void Awake() override;
};

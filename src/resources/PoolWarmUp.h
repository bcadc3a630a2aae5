// PoolWarmUp: fills the object pools of a scene's busiest templates before play begins, so
// that a long run hands out reused objects instead of making new ones in the middle of play.
// The table is scene data: template names and how many copies to keep ready.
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

  /// Tops each listed pool up to its count with new, inactive copies.
  void Awake() override;
};

// RiverSplash: a pooled splash of water, shown where the cat drops into a river. It plays its
// particle burst whenever it is taken from the pool and placed, and gives itself back to its
// pool once the last drop has fallen.
#pragma once

#include "platform/core/Component.h"

class RiverSplash : public lc::Component {
 public:
  void Awake() override;
};

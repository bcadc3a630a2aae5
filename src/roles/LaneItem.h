// LaneItem: a pick-up as the lanes handle it: laid on a free spot and born, and given back to
// its pool when its lane is recycled. The pick-up base class derives from it.
#pragma once

#include "platform/core/Component.h"

class LaneItem : public lc::Component {
 public:
  /// Gives the item life; it can be picked up after `delay` seconds (at once when <= 0).
  virtual void Born(float delay) = 0;
  /// Returns the item to its pool.
  virtual void Berecyle() = 0;
};

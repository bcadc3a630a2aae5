// RecyleSelfOnDisable: on a pooled particle effect, gives the effect's object back to the
// pools once the effect has stopped and its last particle is gone.
#pragma once

#include "platform/core/Component.h"

class RecyleSelfOnDisable : public lc::Component {
 public:
  /// Listens for the stop of the particle system on the same object.
  void Awake() override;
};

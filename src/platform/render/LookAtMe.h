// LookAtMe: keeps an object turned like the camera, so that a flat figure or a label over a
// creature always shows its face to the player whichever way its parent turns. The camera is
// found by itself once one exists; `active` switches the turning (a knocked-out figure spins
// instead).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace lc {

class LookAtMe : public Component {
 public:
  bool active = false;    ///< turn with the camera (scene or template)
  Ref<Transform> target;  ///< the main camera, taken once there is one

  void Update() override;
  /// Copies the target's world rotation now (an owner that has just turned calls it so the
  /// figure shows no lag of a frame).
  void Face();
};

}  // namespace lc

// LookAtMe: keeps an object (a label over a creature, a flat sprite) turned the way the camera
// faces, so it always reads square-on. The camera is the main one, taken when it exists.
#pragma once

#include "platform/core/Component.h"

class LookAtMe : public lc::Component {
 public:
  bool active = false;             ///< set in the scene or template to turn
  lc::Ref<lc::GameObject> target;  ///< whose rotation is copied; the main camera by default

  void Start() override;
  void Update() override;

 private:
  bool TakeMainCamera();
};

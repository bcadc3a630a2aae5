// UIPopUp: a short-lived interface pop-up (the "+1" of a picked-up coin): from its first frame
// it drifts up and fades out, then hides itself. It does not go back to the pool: a reused
// pop-up would come back inactive and the interface shows it without activating it.
#pragma once

#include "platform/core/Component.h"

class UIPopUp : public lc::Component {
 public:
  float rise = 90;        ///< screen pixels per second
  float duration = 0.8f;  ///< seconds of game time until hidden

  void OnEnable() override { elapsed_ = 0; }
  void Update() override;

 private:
  float elapsed_ = 0;
};

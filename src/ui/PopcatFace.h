// PopcatFace: the death screen's talking cat wears the shop icon of the cat skin in use, so the
// cat that tells the player how the run ended is the one they just steered. It picks the icon
// each time the death screen shows; its mouth is a separate image the speaking animation opens.
#pragma once

#include "platform/core/Component.h"

class PopcatFace : public lc::Component {
 public:
  void OnEnable() override;
};

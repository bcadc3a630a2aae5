// ClickBtnSoundPlay: plays a short click from `sounds` whenever its button is pressed, through
// a pooled sound player that gives itself back when the clip ends. It ignores the mute
// setting, like the title music.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

class ClickBtnSoundPlay : public lc::Component {
 public:
  std::vector<std::string> sounds;  ///< clip names, set in the scene

  /// Listens to the first button on this object or its children.
  void Awake() override;
  /// One random clip of `sounds`, not looping, given back at its end.
  void Click();
};

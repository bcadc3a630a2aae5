// AudioListener: the ears of the scene, placed on the main camera. Positional sources (spatial
// blend above 0) are panned and attenuated by where they are relative to the enabled listener;
// with none, every source sounds flat. The last listener enabled is the one that hears.
#pragma once

#include "platform/core/Component.h"

namespace lc {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

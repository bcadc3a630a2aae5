// AudioSystem: keeps every enabled audio source's playback going each frame in unscaled time
// and, on the desktop, mixes what plays. The headless form keeps the bookkeeping only.
#pragma once

#include <vector>

#include "platform/app/EngineSystem.h"

namespace lc {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  int Order() const override { return 40; }
  void LateFrame(float dt, float unscaledDt) override;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  /// Playback notifications from sources (the desktop mixer starts and stops channels).
  void Started(AudioSource& source);
  void Stopped(AudioSource& source);

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace lc

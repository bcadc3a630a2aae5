// CatPanel: what the cat and the pick-ups ask of the in-play interface: the status bars, the
// hiss cooldown fill, the hiss portrait and the coin popups. The in-play interface plays this
// role; without one (tests, tools) these calls do nothing.
#pragma once

#include <glm/glm.hpp>

#include "common/OldestLive.h"

namespace lc {
class Image;
}  // namespace lc

class CatPanel : public OldestLive<CatPanel> {
 public:
  /// The hiss cooldown fill handed to the cat at birth; nullptr if none.
  virtual lc::Image* HaQiCdFillImage() = 0;
  /// Power cap, extra power share (0..1), power, hunger and a cold value (always 0).
  virtual void FreshStatusSlider(float MaxPower, float extraPowerPercent, float power, float Hungry,
                                 float Cold) = 0;
  /// Pops the hiss portrait.
  virtual void ShowAvatar() = 0;
  /// Pops a coin number `num` at the screen point of world position `pos`.
  virtual void ShowCoin(float num, const glm::vec3& pos) = 0;

 protected:
  ~CatPanel() = default;
};

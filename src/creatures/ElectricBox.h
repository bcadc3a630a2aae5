// ElectricBox: a box on a ground area that discharges now and then. Its animation, started 0,
// 1 or 2 s after each enabling, calls OpenArea and CloseArea at its key moments; while the
// shock area (volumes tagged "ShockArea") is on, it electrocutes a cat that is not dashing and
// kills dogs. Bumping into a box does nothing.
#pragma once

#include "lanes/BuildingBase.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tasks/Task.h"

class ElectricBox : public BuildingBase {
 public:
  lc::Ref<lc::GameObject> Area;    ///< the shock area, active only while discharging
  lc::Ref<lc::ParticleSystem> PS;  ///< the discharge effect

  void OnEnable() override;
  void Born() override;
  /// Waits 0, 1 or 2 s of game time, then starts the animation's cycle.
  lc::Task Delay();
  /// The discharge: effect, shock area on, the arc's sound at the box.
  void OpenArea();
  void CloseArea();
  /// The effect alone, without opening the area.
  void PlayPs();

 private:
  int life_ = 0;  // counts enablings, so a delay of an earlier one starts nothing
};

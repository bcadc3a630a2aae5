// Ghost: a translucent cat that shows, in a run on a course the player has played before (the
// daily challenge, a replayed seed), where their best run on it was at the same moment. It is
// drawn from the positions kept with that run (BestRuns.h), one per frame, so it costs one
// draw and no simulation. The ghost setting (kept with the best runs) turns it off.
#pragma once

#include <memory>

#include "platform/app/EngineSystem.h"
#include "platform/core/Object.h"

struct BestRun;
namespace lc {
class GameObject;
}

class Ghost : public lc::EngineSystem {
 public:
  static Ghost& Get();
  static Ghost* Find();
  /// The ghost's object while it shows in this frame; null otherwise.
  lc::GameObject* Shown() const;
  /// The kept run the ghost follows in this run; null for none.
  const BestRun* run() const { return run_.get(); }

  int Order() const override { return 50; }  // after BestRuns notes the frame
  void LateFrame(float dt, float unscaledDt) override;

 private:
  std::shared_ptr<const BestRun> run_;
  lc::Ref<lc::GameObject> object_;
  bool shown_ = false;
};

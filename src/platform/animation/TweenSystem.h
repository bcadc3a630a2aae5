// TweenSystem: advances every running tween once per frame in the late work phase (after
// Update and the tasks, before the widgets' final layout and drawing). Tweens live in slots
// reused under a new generation, so a handle to a finished tween never reaches a newer one.
// Callbacks may start and kill tweens freely; a tween started during the pass first moves on
// the next frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/animation/Tween.h"
#include "platform/app/EngineSystem.h"
#include "platform/core/Object.h"

namespace lc {

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  int Order() const override { return 10; }
  void LateFrame(float dt, float unscaledDt) override;
  /// Tweens alive now (sequences count once, with each of their parts).
  int ActiveCount() const;

  struct Data {
    uint32_t generation = 1;
    uint32_t index = 0;
    bool alive = false;
    bool isSequence = false;
    bool inSequence = false;  // driven by its sequence, not by the frame
    bool started = false;
    bool completedPart = false;  // a sequence part that has reached its end
    bool paused = false;
    bool unscaled = false;
    bool bornInPass = false;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    ObjectId target, link;
    std::function<void()> start;       // captures the start value
    std::function<void(float)> apply;  // sets the value at an eased fraction
    glm::vec4 from{0}, to{0};          // a value tween's end points (up to four floats)
    std::function<void()> onUpdate, onComplete;
    struct Part {
      Tween tween;
      float at;
    };
    std::vector<Part> parts;
    float lastAppendAt = 0;
  };

  Tween Make(float duration, ObjectId target);
  /// Handles of the live tweens (not parts of sequences) aimed at `target`.
  std::vector<Tween> TweensOf(ObjectId target) const;
  Data* Get(const Tween& t);

  void Kill(Data& d, bool complete);
  void Advance(Data& d, float t);  // seconds since the start (delay excluded)

 private:
  bool TargetAlive(const Data& d) const;
  void Finish(Data& d);
  std::deque<Data> slots_;
  std::vector<uint32_t> free_;
  bool inPass_ = false;
};

}  // namespace lc

/*
 * Keeps tweens in reusable slots and runs their closures and callbacks. LateFrame adds frame time
 * to each free-standing tween and hands it to Advance, which starts it, applies its value or
 * advances its parts, and ends it through Finish. A callback may end the very tween being
 * advanced, so Advance checks the slot's generation after each one.
 */
#include "platform/animation/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lc {

namespace {
constexpr float kEpsilon = 1e-4f;  // frame times summed in floats land a hair short of the end
}

// A few free slots from the start: a game's first tween may come at any moment of play.
TweenSystem::TweenSystem() {
  constexpr uint32_t kFirstSlots = 8;
  free_.reserve(kFirstSlots);
  for (uint32_t i = 0; i < kFirstSlots; ++i) slots_.emplace_back().index = i;
  // Pushed in reverse, so that the lowest slot is handed out first.
  for (uint32_t i = kFirstSlots; i-- > 0;) free_.push_back(i);
}

Tween TweenSystem::Make(float duration, ObjectId target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    // Growing a deque at its end leaves references to its elements valid, which the closures' slot
    // pointers and the Data references held during callbacks rely on.
    slots_.emplace_back();
    free_.reserve(slots_.size());  // room for every slot to come back
  }
  Data& d = slots_[index];
  uint32_t generation = d.generation;
  // Clears what the last tween left, but the generation must survive, or old handles would match
  // again.
  d = Data{};
  d.generation = generation;
  d.index = index;
  d.alive = true;
  d.duration = std::max(0.0f, duration);
  d.target = target;
  d.bornInPass = inPass_;
  return Tween(index, generation);
}

TweenSystem::Data* TweenSystem::Get(const Tween& t) {
  if (t.generation_ == 0 || t.index_ >= slots_.size()) return nullptr;
  Data& d = slots_[t.index_];
  return d.alive && d.generation == t.generation_ ? &d : nullptr;
}

std::vector<Tween> TweenSystem::TweensOf(ObjectId target) const {
  std::vector<Tween> out;
  for (const Data& d : slots_)
    if (d.alive && !d.inSequence && d.target == target) out.push_back(Tween(d.index, d.generation));
  return out;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const Data& d : slots_) n += d.alive ? 1 : 0;
  return n;
}

bool TweenSystem::TargetAlive(const Data& d) const {
  // Generation 0 means that no target or link was set, so there is nothing to outlive.
  if (d.target.generation != 0 && !Object::Find(d.target)) return false;
  if (d.link.generation != 0 && !Object::Find(d.link)) return false;
  return true;
}

void TweenSystem::Finish(Data& d) {
  if (!d.alive) return;
  // Marked dead and moved to a new generation first, so handles stop matching and a second Finish
  // returns at once.
  d.alive = false;
  ++d.generation;
  std::vector<Data::Part> parts = std::move(d.parts);
  // Dropping the closures releases what they captured now rather than when the slot is next used.
  d.start = nullptr;
  d.apply = nullptr;
  d.onUpdate = nullptr;
  d.onComplete = nullptr;
  free_.push_back(d.index);
  for (auto& p : parts)
    if (Data* pd = Get(p.tween)) Finish(*pd);
}

void TweenSystem::Advance(Data& d, float t) {
  uint32_t generation = d.generation;
  auto gone = [&] { return !d.alive || d.generation != generation; };
  if (!TargetAlive(d)) {
    Finish(d);
    return;
  }
  if (!d.started) {
    d.started = true;
    if (d.start) d.start();
    if (gone()) return;
  }
  bool done = false;
  if (d.isSequence) {
    for (size_t i = 0; i < d.parts.size(); ++i) {
      // Copied, since a callback inside Advance may add parts and move the vector's storage.
      Data::Part part = d.parts[i];
      Data* p = Get(part.tween);
      if (!p || p->completedPart) continue;
      // Time past a part's end is passed on whole, so a long frame still brings it to its final
      // value. Parts go in the order they were inserted.
      float local = t - part.at - p->delay;
      if (local < 0) continue;
      Advance(*p, local);
      if (gone()) return;
    }
    done = t >= d.duration - kEpsilon;
  } else {
    float frac;
    int loops = d.inSequence ? 1 : d.loops;  // a sequence's parts run once
    float total =
        loops < 0 ? std::numeric_limits<float>::infinity() : d.duration * float(std::max(1, loops));
    if (d.duration <= 0 || t >= total - kEpsilon) {
      // An even number of yoyo runs ends on a backward one, so the value finishes at its start.
      bool backwards = d.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
      frac = backwards ? 0.0f : 1.0f;
      done = true;
    } else {
      // For a yoyo of duration 1, t = 1.25 lies in cycle 1 at fraction 0.25, which is turned into
      // 0.75.
      float cycle = std::floor(t / d.duration);
      frac = (t - cycle * d.duration) / d.duration;
      if (d.loopType == LoopType::Yoyo && int(cycle) % 2 == 1) frac = 1 - frac;
    }
    if (d.apply) d.apply(EvaluateEase(d.ease, frac));
    if (gone()) return;
  }
  if (d.onUpdate) {
    d.onUpdate();
    if (gone()) return;
  }
  if (!done) return;
  if (d.inSequence) {
    d.completedPart = true;
    if (d.onComplete) d.onComplete();  // stays alive until its sequence ends
    return;
  }
  // Moved out before Finish clears it, and called last, when the handle already reads as inactive
  // and the slot can be reused.
  std::function<void()> complete = std::move(d.onComplete);
  Finish(d);
  if (complete) complete();
}

void TweenSystem::Kill(Data& d, bool complete) {
  if (!d.alive) return;
  if (complete) {
    uint32_t generation = d.generation;
    // An endless tween has no end to jump to, so it is cut to one run.
    d.loops = d.loops < 0 ? 1 : d.loops;
    float end = d.isSequence ? d.duration : d.duration * float(std::max(1, d.loops));
    bool wasInSequence = d.inSequence;
    d.inSequence = false;  // completes on its own now
    // The extra second puts t clear of the end, so Advance takes its finishing path and runs the
    // callbacks.
    Advance(d, end + 1.0f);
    if (d.alive && d.generation == generation && wasInSequence) Finish(d);
    return;
  }
  Finish(d);
}

void TweenSystem::LateFrame(float dt, float unscaledDt) {
  inPass_ = true;
  // Slots added during the pass lie beyond n; bornInPass covers those reused within it.
  size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    Data& d = slots_[i];
    if (!d.alive || d.inSequence || d.paused || d.bornInPass) continue;
    d.elapsed += d.unscaled ? unscaledDt : dt;
    if (d.elapsed < d.delay) continue;
    // Passes on the time by which the frame overran the delay, so no time is lost: delay 0.5 and
    // elapsed 0.51 start at 0.01.
    Advance(d, d.elapsed - d.delay);
  }
  for (Data& d : slots_) d.bornInPass = false;
  inPass_ = false;
}

}  // namespace lc

/*
 * Plays a controller's states on an object and its parts: parameter values gate the transitions,
 * the current state's tracks pose the parts, and its events call component functions.
 * SetController enters the default state, then Step moves time on, crossing transitions and firing
 * events, and poses last. Parameter setters only store values for a later Step to test, while Play
 * switches and poses at once. Enter and ResetToDefault both raise serial_, which is how FireEvents
 * notices that an event callback changed the state under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace lc {

void Animator::SetController(const AnimatorController* c) {
  ctrl_ = c;
  values_.assign(c ? c->parameters.size() : 0, 0);
  if (c)
    for (size_t i = 0; i < c->parameters.size(); ++i) values_[i] = c->parameters[i].defaultValue;
  // With -1 no state is current, and posing and stepping return early; a null controller leaves it
  // so.
  state_ = -1;
  // Room for the parts of the state with the most tracks, so entering states never allocates.
  size_t tracks = 0;
  if (c)
    for (const AnimatorState& s : c->states) tracks = std::max(tracks, s.tracks.size());
  parts_.reserve(tracks);
  if (c) Enter(c->defaultState, 0);
}

// Gives -1 for an unknown name or when no controller is set, logging each name once so that a call
// made every frame cannot flood the log.
int Animator::Parameter(const std::string& name) const {
  int p = ctrl_ ? ctrl_->FindParameter(name) : -1;
  if (p < 0 && std::find(warnedParameters_.begin(), warnedParameters_.end(), name) ==
                   warnedParameters_.end()) {
    warnedParameters_.push_back(name);
    Log::Error("animator of " + gameObject().Path() + " has no parameter \"" + name + "\"");
  }
  return p;
}

// The value stays 1 until a transition that tests it is taken, or until ResetTrigger or a reset to
// defaults clears it.
void Animator::SetTrigger(const std::string& name) {
  if (int p = Parameter(name); p >= 0) values_[size_t(p)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int p = Parameter(name); p >= 0) values_[size_t(p)] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int p = Parameter(name); p >= 0) values_[size_t(p)] = value;
}
bool Animator::GetBool(const std::string& name) const {
  int p = Parameter(name);
  return p >= 0 && values_[size_t(p)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!ctrl_ || state_ < 0) return info;
  const AnimatorState& s = ctrl_->states[size_t(state_)];
  info.name = s.name;
  info.length = s.length;
  info.loop = s.loop;
  // Exceeds 1 once the state has run past its length: 5 s into a 2 s state gives 2.5.
  info.normalizedTime = time_ / s.length;
  return info;
}

void Animator::Play(const std::string& stateName, int, float normalizedTime) {
  int s = ctrl_ ? ctrl_->FindState(stateName) : -1;
  if (s < 0) {
    Log::Error("animator of " + gameObject().Path() + " has no state \"" + stateName + "\"");
    return;
  }
  // The time is a fraction of the state's length, so 0.5 in a 3 s state enters at 1.5 s.
  Enter(s, normalizedTime * ctrl_->states[size_t(s)].length);
}

void Animator::Awake() {
  if (!ctrl_ && !controller.empty()) {
    auto* c = AssetStore::Get().Find<AnimatorController>("Animators", controller);
    if (!c) Log::Error("no animator controller \"" + controller + "\" for " + gameObject().Path());
    SetController(c);
  }
}

void Animator::OnEnable() {
  Engine::Get().System<AnimatorSystem>().Add(*this);
  registered_ = true;
}

void Animator::OnDisable() {
  registered_ = false;
  if (auto* s = Engine::Get().FindSystem<AnimatorSystem>()) s->Remove(*this);
  ResetToDefault();
}

void Animator::ResetToDefault() {
  if (!ctrl_) return;
  for (size_t i = 0; i < ctrl_->parameters.size(); ++i)
    values_[i] = ctrl_->parameters[i].defaultValue;
  // The parts may be going away with this object: record the state, pose it on the next use.
  state_ = ctrl_->defaultState;
  time_ = 0;
  parts_.clear();
  ++serial_;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  ++serial_;
  const AnimatorState& s = ctrl_->states[size_t(state)];
  parts_.assign(s.tracks.size(), Ref<GameObject>());
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    GameObject* part = FindAnimatedPart(gameObject(), s.tracks[i].path);
    // A missing part keeps a null entry, so parts_ stays index for index with the tracks; only the
    // first one is logged per animator.
    if (!part && !warnedMissingPart_) {
      warnedMissingPart_ = true;
      Log::Error("animator of " + gameObject().Path() + " finds no part \"" + s.tracks[i].path +
                 "\"");
    }
    parts_[i] = Ref<GameObject>(part);
  }
  ApplyPose();
}

void Animator::ApplyPose() {
  if (!ctrl_ || state_ < 0) return;
  const AnimatorState& s = ctrl_->states[size_t(state_)];
  // Enter sizes parts_ to match before it calls back here, so this recursion goes one level deep.
  if (parts_.size() != s.tracks.size()) {
    Enter(state_, time_);  // after a reset: bind the parts again
    return;
  }
  // time_ itself is never wrapped, because events and exit times count passes from it; at 5 s a
  // looping 2 s state is posed at 1 s, a non-looping one at its end.
  float t = s.loop ? std::fmod(time_, s.length) : std::min(time_, s.length);
  for (size_t i = 0; i < s.tracks.size(); ++i)
    if (GameObject* part = parts_[i].Get()) s.tracks[i].Apply(*part, t);
}

// A transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions)
    if (bool(values_[size_t(c.parameter)]) != c.value) return false;
  return true;
}

// Clears only triggers; bools keep their value until set again.
void Animator::Consume(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (ctrl_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[size_t(c.parameter)] = 0;
}

// The first match in the controller's order wins. Transitions with an exit time are left to Step.
bool Animator::TryConditionTransition() {
  for (const AnimatorTransition& t : ctrl_->transitions) {
    if (t.exitTime >= 0) continue;
    if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
    // Without this, a bool held true would restart the state on every Step.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.toSelf) continue;
    if (!ConditionsHold(t)) continue;
    Consume(t);
    Enter(t.to, 0);
    return true;
  }
  return false;
}

// Calls the events whose times fall in [from, to) of the state's time line (closed at `to`
// when `closed`), once for every pass a looping state makes. False when an event changed the
// animator's state (or switched it off), which ends this update.
bool Animator::FireEvents(float from, float to, bool closed) {
  const AnimatorState& s = ctrl_->states[size_t(state_)];
  if (s.events.empty()) return true;
  const uint64_t serial = serial_;
  const float L = s.length;
  // With length 2, from 1.5 and to 4.5, passes 0 to 2 are walked; an event at 0.5 falls at 0.5
  // (too early), 2.5 (fires) and 4.5 (fires only when closed).
  long firstPass = s.loop ? long(std::floor(from / L)) : 0;
  long lastPass = s.loop ? long(std::floor(to / L)) : 0;
  for (long pass = firstPass; pass <= lastPass && pass - firstPass < 10000; ++pass) {
    for (const AnimatorEvent& e : s.events) {
      float at = float(pass) * L + e.time;
      // An event exactly at the open end is left for the next Step, which starts there, so it
      // fires once.
      if (at < from || at > to || (!closed && at == to)) continue;
      bool handled = false;
      // Climbs from this object through its parents and stops at the first that handles the
      // function.
      for (GameObject* o = &gameObject(); o && !handled; o = o->parent())
        handled = ComponentRegistry::Get().InvokeOn(*o, e.function);
      if (!handled)
        Log::Error("animation event \"" + e.function + "\" of " + gameObject().Path() +
                   " has no receiver");
      if (serial_ != serial || !registered_) return false;
    }
  }
  return true;
}

void Animator::Step(float dt) {
  if (!ctrl_ || state_ < 0) return;
  float remaining = dt * speed;
  if (remaining <= 0) return;
  if (parts_.size() != ctrl_->states[size_t(state_)].tracks.size()) ApplyPose();
  // At most one such transition is taken per Step, before time moves; the loop below rereads
  // state_, so the result is not needed.
  TryConditionTransition();
  // One Step may cross several short states; the cap stops a cycle of transitions from looping
  // without end.
  for (int hops = 0; remaining > 0 && hops < 16; ++hops) {
    const AnimatorState& s = ctrl_->states[size_t(state_)];
    const float advance = remaining * s.speed;
    const float end = time_ + advance;
    // The earliest exit-time transition this advance reaches.
    const AnimatorTransition* exit = nullptr;
    float exitAt = std::numeric_limits<float>::infinity();
    for (const AnimatorTransition& t : ctrl_->transitions) {
      if (t.exitTime < 0 || t.from != state_ || !ConditionsHold(t)) continue;
      float at = t.exitTime * s.length;
      // A looping state waits for the exit point's next pass: length 2, exit 0.25 and time 5 give
      // 0.5 + 3 * 2 = 6.5. A non-looping state already past it leaves now.
      if (at < time_) at = s.loop ? at + std::ceil((time_ - at) / s.length) * s.length : time_;
      if (at <= end && at < exitAt) {
        exitAt = at;
        exit = &t;
      }
    }
    if (!exit) {
      if (!FireEvents(time_, end, false)) return;
      time_ = end;
      break;
    }
    // Closed, because the state is being left and no later Step would fire an event at exitAt.
    if (!FireEvents(time_, exitAt, true)) return;
    // Turns leftover state time back into animator time, so the next state can apply its own
    // speed: 0.1 s past the exit at speed 2 leaves 0.05 s.
    remaining = s.speed > 0 ? (end - exitAt) / s.speed : 0;
    Consume(*exit);
    Enter(exit->to, 0);
  }
  ApplyPose();
}

}  // namespace lc

LC_REGISTER_COMPONENT(
    lc::Animator, "Animator",
    .Field("controller", &lc::Animator::controller).Field("speed", &lc::Animator::speed))

// AnimatorController: the data of an animation state machine, loaded from
// assets/Animators/<name>.json and shared by every Animator that names it. States have a name,
// a length, looping, events (an operation called by name at a time) and keyed tracks; the
// transitions between them fire on triggers, bools and exit times. Format at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorTrack.h"
#include "platform/assets/Asset.h"

namespace lc {

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  bool defaultValue = false;
};

struct AnimatorEvent {
  float time = 0;        ///< seconds into the state
  std::string function;  ///< operation of a component, called by name
};

struct AnimatorState {
  std::string name;
  float length = 1;  ///< seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::vector<AnimatorEvent> events;  ///< sorted by time
  std::vector<AnimatorTrack> tracks;
};

struct AnimatorCondition {
  int parameter = -1;
  bool value = true;  ///< a trigger must be set; a bool must equal this
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1;  ///< normalised time of `from` at which it may leave; < 0: any time
  bool toSelf = false;  ///< from any state: may re-enter the state it is in
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;

  /// Builds a controller from its JSON form; nullptr with a reason when it is invalid.
  static std::unique_ptr<AnimatorController> FromJson(const json& j, std::string& error);
};

}  // namespace lc

// Format --------------------------------------------------------------------------------------
//
// {
//   "parameters": { "Show": "trigger", "Move": "bool" },
//   "default": "Idle",                                  (default: the first state)
//   "states": [
//     { "name": "Idle", "length": 2.0, "loop": true, "speed": 1,
//       "events": [ { "time": 0.5, "call": "PlaySinkSound" } ],
//       "tracks": [ AnimatorTrack, ... ] } ],
//   "transitions": [
//     { "from": "Idle", "to": "Sink", "when": ["Shake"] },        trigger set (consumed)
//     { "from": "Walk", "to": "Idle", "when": ["!Move"] },        bool false ("Move": true)
//     { "from": "Show", "to": "Idle", "exitTime": 1.0 },          at the end of "Show"
//     { "from": "Any",  "to": "Dead", "when": ["Dead"] } ]        from every state
// }
// Transitions are tried in the order written. Those without an exit time are checked at the
// start of each update; one with an exit time leaves exactly at that point, and the time left
// over in the frame runs on in the next state.

// Animator: plays an animation state machine (AnimatorController) on its object. Game code
// steers it with triggers and bools and reads the current state's name; the states' keyed
// tracks move, turn, scale, show, hide and tint the object's parts, and their events call
// operations of the object's components by name (an electric box's "OpenArea"). Advanced by
// the AnimatorSystem after Update on scaled time, so it stands still while the game is paused.
// Disabling resets it to the default state with its parameters cleared.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace lc {

class AnimatorController;
class GameObject;

struct AnimatorStateInfo {
  std::string_view name;     ///< the state's name; valid while its controller lives
  float normalizedTime = 0;  ///< passes through the state: 0.5 halfway, 1.5 halfway the second
  float length = 0;          ///< seconds
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  std::string controller;  ///< asset name under Animators/, used at the first activation
  float speed = 1;         ///< playback rate multiplier

  /// Uses `c` (owned elsewhere, outliving this) and enters its default state.
  void SetController(const AnimatorController* c);
  const AnimatorController* runtimeController() const { return ctrl_; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  /// Only layer 0 exists.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// Jumps to a state at a normalised time, at once (its pose applied).
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Advances by `dt` scaled seconds (called by the animator system).
  void Step(float dt);

 private:
  friend class AnimatorSystem;
  int Parameter(const std::string& name) const;
  void Enter(int state, float time);
  void ApplyPose();
  bool TryConditionTransition();
  bool ConditionsHold(const struct AnimatorTransition& t) const;
  void Consume(const struct AnimatorTransition& t);
  bool FireEvents(float from, float to, bool closed);
  void ResetToDefault();

  const AnimatorController* ctrl_ = nullptr;
  int state_ = -1;
  float time_ = 0;  // seconds into the current state (grows past its length)
  std::vector<char> values_;
  std::vector<Ref<GameObject>> parts_;  // per track of the current state
  uint64_t serial_ = 0;                 // bumped whenever the state changes
  bool registered_ = false;
  bool warnedMissingPart_ = false;
  mutable std::vector<std::string> warnedParameters_;
};

}  // namespace lc

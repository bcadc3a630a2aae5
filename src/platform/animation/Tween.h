// Tween: a value animated over time on the frame loop: a position (world, local, one axis or a
// widget's anchored position), a scale, a colour or opacity (Image, Text, CanvasGroup), a
// position shake, or a plain float handed to a callback; and sequences of them, appended one
// after another or joined to run together. Tweens run on scaled time unless SetUpdate(true),
// so a paused game (time scale 0) holds them. A tween holds its target by Ref and stops
// silently (no completion) once the target is destroyed; SetLink ties a float tween's life to
// a component the same way. A Tween value is a handle: copying it is cheap, and a handle to a
// finished or killed tween reads as not active.
//
//   Tween::Sequence().Append(Tween::Scale(avatar, 10, 0.3f))
//       .Join(Tween::Fade(image, 0, 0.3f))
//       .OnComplete([=] { avatar->gameObject().SetActive(false); });
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "platform/animation/TweenEase.h"

namespace lc {

class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
class Transform;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  // Makers. Durations in seconds; every tween starts from the value its target has when the
  // tween starts (after its delay, or when a sequence reaches it).
  static Tween Move(Transform& target, glm::vec3 to, float duration);       ///< world position
  static Tween MoveLocal(Transform& target, glm::vec3 to, float duration);  ///< local position
  static Tween MoveY(Transform& target, float y, float duration);           ///< world height
  static Tween MoveAnchored(RectTransform& target, glm::vec2 to, float duration);
  static Tween Scale(Transform& target, glm::vec3 to, float duration);
  static Tween Scale(Transform& target, float to, float duration);
  static Tween Color(Graphic& target, glm::vec4 to, float duration);
  static Tween Fade(Graphic& target, float alpha, float duration);
  static Tween Fade(CanvasGroup& target, float alpha, float duration);
  /// Shakes the world position in the screen (XY) plane and ends where it began.
  /// `strength` in units, `vibrato` shakes per second, `randomness` in degrees (0..180) of
  /// how far each shake's direction strays from the opposite of the last, `snapping` rounds to
  /// whole units, `fadeOut` shrinks the shakes to nothing. Draws from lc::Random.
  static Tween ShakePosition(Transform& target, float duration, float strength = 1,
                             int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakeAnchored(RectTransform& target, float duration, float strength = 10,
                             int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
  /// A float from `from` to `to`, handed to `setter` at every update.
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
  /// An empty sequence; fill it with Append, Join, AppendInterval, AppendCallback, Insert.
  static Tween Sequence();
  /// Kills every tween whose target is `target` (a Transform, RectTransform, Graphic or
  /// CanvasGroup); returns how many.
  static int KillTweensOf(const Component& target, bool complete = false);

  // Settings; each returns the tween for chaining.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// true: runs on unscaled (real) time, through pauses.
  Tween& SetUpdate(bool unscaledTime);
  /// `loops` runs in all (-1: for ever); Yoyo runs every other loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Stops the tween (without completion) when `owner` is destroyed.
  Tween& SetLink(const Component& owner);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // Sequences.
  Tween& Append(Tween tween);
  /// Runs `tween` at the start of the last appended one.
  Tween& Join(Tween tween);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);
  Tween& Insert(float atSeconds, Tween tween);

  /// Stops the tween where it is; with `complete`, jumps to its end and runs OnComplete first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  /// Not yet finished nor killed.
  bool IsActive() const;
  /// Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  /// Seconds run so far (delay excluded) and the length of one loop.
  float Elapsed() const;
  float Duration() const;
  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenSystem;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  ///< 0: none
};

}  // namespace lc

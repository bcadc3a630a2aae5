/*
 * Builds tweens and changes their settings through handles, while TweenSystem owns their state and
 * moves them on. A maker takes a slot from Make and fills it with closures: start reads the
 * target's present value, and apply writes the value for an eased fraction. The settings and
 * controls look the slot up afresh on each call and do nothing once the handle is dead. Inserting
 * a tween into a sequence marks it as a part, after which the sequence drives it instead of the
 * frame.
 */
#include "platform/animation/Tween.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/animation/TweenSystem.h"
#include "platform/app/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"

namespace lc {

namespace {
TweenSystem& System() { return Engine::Get().System<TweenSystem>(); }

// A value of up to four floats kept in a tween's slot.
template <class V>
void Keep(glm::vec4& slot, const V& v) {
  // Only raw bytes are kept, so a slot must be read back as the type it was written with. A vec3
  // fills the first three floats and leaves the fourth as it was.
  static_assert(sizeof(V) <= sizeof(glm::vec4) && std::is_trivially_copyable_v<V>);
  std::memcpy(&slot, &v, sizeof(V));
}
template <class V>
V Kept(const glm::vec4& slot) {
  V v;
  std::memcpy(&v, &slot, sizeof(V));
  return v;
}

// A tween of one value of `target` read by `Get` and written by `Set` (captureless lambdas).
// Its end points live in its slot, which never moves, and its closures hold only the target's
// handle and the slot, small enough to be kept inside the functions: a tween allocates nothing.
template <class T, class V, class Get, class Set>
Tween ValueTween(T& target, V to, float duration, Get, Set) {
  TweenSystem& s = System();
  Tween t = s.Make(duration, target.Id());
  TweenSystem::Data* d = s.Get(t);
  // The end is fixed here, but the start value is read when Advance first runs the tween, so a
  // part late in a sequence sets out from where earlier parts left the target.
  Keep(d->to, to);
  Ref<T> ref(&target);
  d->start = [ref, d] {
    // V is named so that the getter's result is stored as the very type that apply reads back.
    if (T* o = ref.Get()) Keep<V>(d->from, Get{}(*o));
  };
  d->apply = [ref, d](float e) {
    if (T* o = ref.Get()) {
      const V from = Kept<V>(d->from), end = Kept<V>(d->to);
      // Some curves leave [0, 1] and carry the value past an end: from 2 to 10, e = 0.75 gives 8
      // and e = 1.1 gives 10.8.
      Set{}(*o, from + (end - from) * e);
    }
  };
  return t;
}

// Offsets of a shake, ending at zero: each turns roughly opposite to the last, by up to
// `randomness` degrees either way, and shrinks to nothing with `fadeOut`.
std::vector<glm::vec2> ShakePath(float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // At least two points, so there is always one shake and the closing zero. With vibrato 10, 0.5
  // s, strength 1 and fadeOut, n is 5 and the offsets have lengths 1, 0.8, 0.6, 0.4 and 0.
  int n = std::max(2, int(float(vibrato) * duration));
  std::vector<glm::vec2> points(size_t(n), glm::vec2(0));
  float angle = Random::Range(0.0f, 360.0f);
  float s = strength, decay = strength / float(n);
  // Stops before the last point, which keeps its initial zero and brings the shake home even
  // without fadeOut.
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) angle = angle - 180 + Random::Range(-randomness, randomness);
    float r = glm::radians(angle);
    points[size_t(i)] = glm::vec2(std::cos(r), std::sin(r)) * s;
    if (fadeOut) s -= decay;
  }
  return points;
}

// Walks the path from an implied zero before the first point, giving each point an equal share of
// e. With five points, e = 0.5 gives at = 2.5, halfway from points[1] to points[2]; e = 1 gives
// the last point. The path must not be empty.
glm::vec2 ShakeOffset(const std::vector<glm::vec2>& points, float e) {
  float at = e * float(points.size());
  size_t i = size_t(std::floor(at));
  if (i >= points.size()) return points.back();
  glm::vec2 from = i == 0 ? glm::vec2(0) : points[i - 1];
  return from + (points[i] - from) * (at - float(i));
}

// Works on a vec3 for both kinds of target; the getter and setter convert. Unlike ValueTween it
// allocates, since its path has no fixed size.
template <class T, class Get, class Set>
Tween ShakeTween(T& target, float duration, float strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut, Get get, Set set) {
  TweenSystem& s = System();
  Tween t = s.Make(duration, target.Id());
  TweenSystem::Data* d = s.Get(t);
  // Replaces the default OutQuad, which would crowd the shakes towards the beginning.
  d->ease = Ease::Linear;
  struct State {
    glm::vec3 origin{0};
    std::vector<glm::vec2> path;
  };
  // Shared because start fills the state and apply reads it later, while each closure holds its
  // own copies of what it captures.
  auto state = std::make_shared<State>();
  Ref<T> ref(&target);
  d->start = [=] {
    if (T* o = ref.Get()) state->origin = get(*o);
    // Drawn when the shake starts, not when it is made, so a delayed shake takes its random
    // numbers only then.
    state->path = ShakePath(duration, strength, vibrato, randomness, fadeOut);
  };
  d->apply = [=](float e) {
    T* o = ref.Get();
    if (!o) return;
    glm::vec2 off = ShakeOffset(state->path, e);
    // Measured from the stored origin and not from the present position, so offsets do not pile
    // up; another change to this position during the shake is overwritten.
    glm::vec3 p = state->origin + glm::vec3(off, 0);
    // The last step writes the origin itself, unrounded: with snapping, a target that began at 1.3
    // ends at 1.3 and not at 1.
    if (snapping) p = glm::round(p);
    set(*o, e >= 1 ? state->origin : p);
  };
  return t;
}
}  // namespace

Tween Tween::Move(Transform& target, glm::vec3 to, float duration) {
  return ValueTween(
      target, to, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

Tween Tween::MoveLocal(Transform& target, glm::vec3 to, float duration) {
  return ValueTween(
      target, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

Tween Tween::MoveY(Transform& target, float y, float duration) {
  return ValueTween(
      target, y, duration, [](Transform& t) { return t.position().y; },
      [](Transform& t, float v) {
        // Reads the position again at each step, so x and z stay free for other code or tweens to
        // move meanwhile.
        glm::vec3 p = t.position();
        p.y = v;
        t.SetPosition(p);
      });
}

Tween Tween::MoveAnchored(RectTransform& target, glm::vec2 to, float duration) {
  return ValueTween(
      target, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, glm::vec2 v) { r.anchoredPosition = v; });
}

Tween Tween::Scale(Transform& target, glm::vec3 to, float duration) {
  return ValueTween(
      target, to, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

Tween Tween::Scale(Transform& target, float to, float duration) {
  return Scale(target, glm::vec3(to), duration);
}

// Writes all four channels, so it competes with a Fade running on the same graphic: the one
// applied later in the frame sets the alpha.
Tween Tween::Color(Graphic& target, glm::vec4 to, float duration) {
  return ValueTween(
      target, to, duration, [](Graphic& g) { return g.color; },
      [](Graphic& g, glm::vec4 v) { g.color = v; });
}

// Touches alpha alone and leaves the other channels to whoever changes them.
Tween Tween::Fade(Graphic& target, float alpha, float duration) {
  return ValueTween(
      target, alpha, duration, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float v) { g.color.a = v; });
}

Tween Tween::Fade(CanvasGroup& target, float alpha, float duration) {
  return ValueTween(
      target, alpha, duration, [](CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float v) { g.alpha = v; });
}

Tween Tween::ShakePosition(Transform& target, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
  return ShakeTween(
      target, duration, strength, vibrato, randomness, snapping, fadeOut,
      [](Transform& t) { return t.position(); },
      [](Transform& t, glm::vec3 p) { t.SetPosition(p); });
}

Tween Tween::ShakeAnchored(RectTransform& target, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
  return ShakeTween(
      target, duration, strength, vibrato, randomness, snapping, fadeOut,
      [](RectTransform& r) { return glm::vec3(r.anchoredPosition, 0); },
      [](RectTransform& r, glm::vec3 p) { r.anchoredPosition = glm::vec2(p); });
}

// Needs no start closure, as `from` is given by the caller. An empty setter is allowed: the tween
// then just runs out its time. The setter may get values beyond `to` with a curve that overshoots.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  TweenSystem& s = System();
  Tween t = s.Make(duration, {});
  s.Get(t)->apply = [from, to, setter = std::move(setter)](float e) {
    if (setter) setter(from + (to - from) * e);
  };
  return t;
}

// Starts with length 0 and grows with each Insert. Left empty, it completes the first time it is
// advanced, so fill it in the same frame it is made.
Tween Tween::Sequence() {
  TweenSystem& s = System();
  Tween t = s.Make(0, {});
  TweenSystem::Data* d = s.Get(t);
  d->isSequence = true;
  d->ease = Ease::Linear;
  return t;
}

int Tween::KillTweensOf(const Component& target, bool complete) {
  if (!Engine::IsRunning()) return 0;
  TweenSystem* s = Engine::Get().FindSystem<TweenSystem>();
  if (!s) return 0;
  // Collected first: completing may start other tweens.
  std::vector<Tween> found = s->TweensOf(target.Id());
  // A completion may already have ended a later tween in the list; Kill looks each handle up
  // again, so that one is passed over, though the returned count still includes it.
  for (Tween& t : found) t.Kill(complete);
  return int(found.size());
}

// Settings ------------------------------------------------------------------------------------

namespace {
// Null when the engine is not running, when there is no TweenSystem, or when the tween has ended,
// so callers need only one check and late calls, as during shutdown, have no effect.
TweenSystem::Data* DataOf(const Tween& t) {
  if (!Engine::IsRunning()) return nullptr;
  TweenSystem* s = Engine::Get().FindSystem<TweenSystem>();
  return s ? s->Get(t) : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  // A sequence has no curve of its own; its parts ease themselves.
  if (auto* d = DataOf(*this); d && !d->isSequence) d->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* d = DataOf(*this)) d->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  // Read only for tweens the frame drives; a part runs on the clock of its sequence.
  if (auto* d = DataOf(*this)) d->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* d = DataOf(*this)) {
    // Zero runs count as one; a negative number repeats until the tween is killed or its target
    // goes.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::SetLink(const Component& owner) {
  if (auto* d = DataOf(*this)) d->link = owner.Id();
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* d = DataOf(*this)) d->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* d = DataOf(*this)) d->onComplete = std::move(callback);
  return *this;
}

// Sequences -----------------------------------------------------------------------------------

namespace {
// Counts a single run whatever the part's loops, matching Advance, which plays parts once.
float PartLength(const TweenSystem::Data& p) { return p.delay + p.duration; }
}  // namespace

// Places the part `at` seconds after the sequence's start, with its delay on top. The sequence's
// length is worked out now, so set the part's delay before inserting it; a delay set later does
// not lengthen the sequence.
Tween& Tween::Insert(float at, Tween tween) {
  TweenSystem::Data* s = DataOf(*this);
  TweenSystem::Data* p = DataOf(tween);
  // Refuses dead handles, a sequence put into itself, and a part that already belongs to a
  // sequence, since two owners would both advance and finish it.
  if (!s || !p || !s->isSequence || p == s || p->inSequence) return *this;
  p->inSequence = true;
  s->parts.push_back({tween, at});
  // Overlapping parts extend the length only by what sticks out: at length 0.5, a part at 0.3 with
  // delay 0.1 and duration 0.4 makes it 0.8.
  s->duration = std::max(s->duration, at + PartLength(*p));
  return *this;
}

Tween& Tween::Append(Tween tween) {
  TweenSystem::Data* s = DataOf(*this);
  if (!s || !s->isSequence) return *this;
  // Taken before Insert moves the end. Appending 0.3 s and then 0.2 s places them at 0 and 0.3,
  // and a Join after that also lands at 0.3.
  float at = s->duration;
  Insert(at, tween);
  if ((s = DataOf(*this))) s->lastAppendAt = at;
  return *this;
}

Tween& Tween::Join(Tween tween) {
  TweenSystem::Data* s = DataOf(*this);
  if (!s || !s->isSequence) return *this;
  return Insert(s->lastAppendAt, tween);
}

Tween& Tween::AppendInterval(float seconds) {
  if (auto* s = DataOf(*this); s && s->isSequence) {
    // The interval counts as the last appended item, so a Join after it runs from the interval's
    // beginning.
    s->lastAppendAt = s->duration;
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (!DataOf(*this)) return *this;
  // A callback is a part of zero length: it is done the first time the sequence reaches it, and
  // its onComplete then runs once.
  Tween call = System().Make(0, {});
  System().Get(call)->onComplete = std::move(callback);
  return Append(call);
}

// Control -------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  TweenSystem* s = Engine::IsRunning() ? Engine::Get().FindSystem<TweenSystem>() : nullptr;
  if (auto* d = s ? s->Get(*this) : nullptr) s->Kill(*d, complete);
}
void Tween::Pause() {
  // LateFrame skips a paused tween without adding to its elapsed time, so Play resumes where it
  // stopped. Pausing a sequence holds its parts too.
  if (auto* d = DataOf(*this)) d->paused = true;
}
void Tween::Play() {
  if (auto* d = DataOf(*this)) d->paused = false;
}
bool Tween::IsActive() const { return DataOf(*this) != nullptr; }
bool Tween::IsPlaying() const {
  auto* d = DataOf(*this);
  return d && !d->paused;
}
float Tween::Elapsed() const {
  auto* d = DataOf(*this);
  // Stays at 0 through the delay, then keeps counting across loops rather than starting over with
  // each one.
  return d ? std::max(0.0f, d->elapsed - d->delay) : 0.0f;
}
float Tween::Duration() const {
  auto* d = DataOf(*this);
  return d ? d->duration : 0.0f;
}

}  // namespace lc

/*
 * Runs tweens on the engine clock and compares values, callbacks and handle states after a known
 * number of frames, where 30 frames are 0.5 s. A factory call starts the tween at once, chained
 * setters then refine it, and it moves on only as frames pass. The Tween that comes back is a
 * handle: when the tween has finished or its object is destroyed, the handle stays usable but
 * reports that it is no longer active.
 */
#include <functional>

#include "platform/animation/Tween.h"
#include "platform/animation/TweenSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "support/EngineFixture.h"

namespace lc::test {
namespace {

using TweenTest = EngineFixture;

TEST_F(TweenTest, EveryKindReachesItsEndValueAtItsDurationAndNotBefore) {
  GameObject& o = GameObject::Create("Target");
  Transform& t = o.transform();
  Image& image = o.AddComponent<Image>();
  Text& text = GameObject::Create("Label").AddComponent<Text>();
  CanvasGroup& group = o.AddComponent<CanvasGroup>();
  RectTransform& rect = RectTransform::Ensure(o);
  float value = 0;
  // make is a function so that each tween starts only when its case is run. Several cases move the
  // same transform, and started together they would fight over it.
  struct Case {
    const char* name;
    std::function<Tween()> make;
    std::function<float()> distanceToEnd;
  };
  std::vector<Case> cases = {
      {"move",
       [&] {
         return Tween::Move(t, {3, 6, 9}, 0.5f);
       },
       [&] { return glm::distance(t.position(), glm::vec3(3, 6, 9)); }},
      {"move y", [&] { return Tween::MoveY(t, -6, 0.5f); },
       [&] { return std::abs(t.position().y + 6); }},
      {"move local",
       [&] {
         return Tween::MoveLocal(t, {1, 2, 3}, 0.5f);
       },
       [&] { return glm::distance(t.localPosition(), glm::vec3(1, 2, 3)); }},
      {"scale", [&] { return Tween::Scale(t, 10, 0.5f); },
       [&] { return glm::distance(t.localScale(), glm::vec3(10)); }},
      {"image colour",
       [&] {
         return Tween::Color(image, {1, 1, 1, 0}, 0.5f);
       },
       [&] { return glm::distance(image.color, glm::vec4(1, 1, 1, 0)); }},
      {"text fade", [&] { return Tween::Fade(text, 0.25f, 0.5f); },
       [&] { return std::abs(text.color.a - 0.25f); }},
      {"group fade", [&] { return Tween::Fade(group, 0, 0.5f); }, [&] { return group.alpha; }},
      {"anchored",
       [&] {
         return Tween::MoveAnchored(rect, {-390, 160}, 0.5f);
       },
       [&] { return glm::distance(rect.anchoredPosition, glm::vec2(-390, 160)); }},
      {"float", [&] { return Tween::Float(2, 7, 0.5f, [&](float v) { value = v; }); },
       [&] { return std::abs(value - 7); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    int completions = 0;
    Tween tween = c.make().SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.IsPlaying());
    // After 29 of 30 frames a linear tween has 1/30 of its way left, about 0.167 for the 2 to 7
    // float. An easing that slows down, such as OutQuad, would have only 1/900 left, too close to
    // the end for the check below to be dependable.
    Frames(29);
    EXPECT_GT(c.distanceToEnd(), 1e-3);
    EXPECT_TRUE(tween.IsPlaying());
    Frame();
    EXPECT_LT(c.distanceToEnd(), 1e-5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsAndCompletingJumpsToTheEnd) {
  Transform& t = GameObject::Create("T").transform();
  bool completed = false;
  Tween tween = Tween::MoveLocal(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  Frames(30);
  float at = t.localPosition().x;
  EXPECT_NEAR(at, 5, 1e-3);
  tween.Kill();
  Frames(60);
  EXPECT_EQ(t.localPosition().x, at);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Kill(true);  // a dead handle does nothing
  EXPECT_FALSE(completed);

  // Killed after a sixth of its second, this one still ends exactly at 20, because passing true
  // sets the end value and calls OnComplete.
  Tween again = Tween::MoveLocal(t, {20, 0, 0}, 1).OnComplete([&] { completed = true; });
  Frames(10);
  again.Kill(true);
  EXPECT_EQ(t.localPosition().x, 20);
  EXPECT_TRUE(completed);
  // A new tween in the reused slot is not reachable through the old handle.
  Tween third = Tween::MoveLocal(t, {0, 0, 0}, 1);
  EXPECT_FALSE(again.IsActive());
  EXPECT_TRUE(third.IsActive());
}

TEST_F(TweenTest, ASequenceRunsJoinedTweensTogetherAndAppendedOnesAfter) {
  Transform& a = GameObject::Create("A").transform();
  Transform& b = GameObject::Create("B").transform();
  std::vector<std::string> order;
  Tween seq = Tween::Sequence()
                  .Append(Tween::Scale(a, 10, 0.3f).SetEase(Ease::Linear))
                  .Join(Tween::MoveLocal(b, {3, 0, 0}, 0.3f).SetEase(Ease::Linear))
                  .AppendInterval(0.2f)
                  .AppendCallback([&] { order.push_back("callback"); })
                  .Append(Tween::MoveLocal(a, {0, 5, 0}, 0.5f).SetEase(Ease::Linear))
                  .OnComplete([&] { order.push_back("done"); });
  // 0.3 + 0.2 + 0.5: the joined move runs beside the scaling and adds nothing, and the callback
  // takes no time.
  EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6);
  Frames(9);  // 0.15 s: both halfway
  EXPECT_NEAR(a.localScale().x, 5.5f, 1e-3);
  EXPECT_NEAR(b.localPosition().x, 1.5f, 1e-3);
  EXPECT_EQ(a.localPosition().y, 0);
  Frames(9);  // 0.3 s
  EXPECT_NEAR(a.localScale().x, 10, 1e-4);
  Frames(12);  // 0.5 s: the interval is over, the callback ran, the last part begins
  EXPECT_EQ(order, std::vector<std::string>{"callback"});
  EXPECT_NEAR(a.localPosition().y, 0, 1e-4);
  Frames(15);  // 0.75 s
  // The last part began at 0.5 s, so at 0.75 s it is halfway to 5.
  EXPECT_NEAR(a.localPosition().y, 2.5f, 1e-3);
  EXPECT_TRUE(seq.IsPlaying());
  Frames(15);
  EXPECT_NEAR(a.localPosition().y, 5, 1e-4);
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ScaledTimeHoldsWhilePausedUnlessTheTweenRunsUnscaled) {
  Transform& scaled = GameObject::Create("S").transform();
  Transform& unscaled = GameObject::Create("U").transform();
  // The handles are dropped here; a tween runs on without one.
  Tween::MoveLocal(scaled, {1, 0, 0}, 0.5f);
  Tween::MoveLocal(unscaled, {1, 0, 0}, 0.5f).SetUpdate(true);
  Time::Get().timeScale = 0;
  Frames(30);
  EXPECT_EQ(scaled.localPosition().x, 0);
  EXPECT_NEAR(unscaled.localPosition().x, 1, 1e-5);
  Time::Get().timeScale = 1;
  // The paused half second was not saved up: the scaled tween still needs its own 30 frames.
  Frames(30);
  EXPECT_NEAR(scaled.localPosition().x, 1, 1e-5);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilently) {
  GameObject& o = GameObject::Create("Doomed");
  bool completed = false, updated = false;
  Tween tween = Tween::Scale(o.transform(), 3, 0.5f).OnComplete([&] { completed = true; });
  GameObject& owner = GameObject::Create("Owner");
  // A float tween has no object of its own to watch, so SetLink ties its life to owner.
  Tween linked =
      Tween::Float(0, 1, 0.5f, [&](float) { updated = true; }).SetLink(owner.transform());
  Frames(5);
  GameObject::Destroy(o);
  GameObject::Destroy(owner);
  Frame();  // destruction happens at the end of the frame
  // The first five frames have set this already; it is cleared so that only updates after the
  // destruction show.
  updated = false;
  Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(updated);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_EQ(Engine::Get().System<TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthFadesAndEndsWhereItBegan) {
  // The seed is set before the shake starts, so equal seeds must give equal paths. The loop's 12
  // frames are the shake's whole 0.2 s, and the last recorded position is therefore the resting
  // one.
  auto run = [&](uint64_t seed, bool snapping, std::vector<glm::vec3>& path) {
    Random::InitState(seed);
    Transform& t = GameObject::Create("Btn").transform();
    t.SetPosition({100, 200, 0});
    Tween::ShakePosition(t, 0.2f, 10, 10, 90, snapping, true);
    for (int i = 0; i < 12; ++i) {
      Frame();
      path.push_back(t.position());
    }
  };
  std::vector<glm::vec3> a, b, c;
  run(7, false, a);
  run(7, false, b);
  run(8, false, c);
  EXPECT_EQ(a, b);  // the same seed shakes the same way
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), glm::vec3(100, 200, 0));
  float early = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    float d = glm::distance(a[i], glm::vec3(100, 200, 0));
    EXPECT_LE(d, 10 + 1e-3);
    EXPECT_EQ(a[i].z, 0);
    // The first 4 frames give the reference for a strong shake; a[10], the last frame before the
    // end, must fall below it to show the fade.
    if (i < 4) early = std::max(early, d);
  }
  EXPECT_GT(early, 3);
  EXPECT_LT(glm::distance(a[10], glm::vec3(100, 200, 0)), early);
  std::vector<glm::vec3> snapped;
  run(7, true, snapped);
  // Snapping rounds to whole numbers, which the starting point already has, so the final frame
  // passes too.
  for (glm::vec3 p : snapped) EXPECT_EQ(p, glm::round(p));
}

TEST_F(TweenTest, EasingCurvesAndYoyoLoops) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::OutCubic,
                 Ease::InSine, Ease::OutBounce, Ease::OutElastic, Ease::InOutBack}) {
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5);
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5);
  }
  // OutQuad is 1 - (1 - t)^2, so 0.5 gives 0.75; the first half of InOutQuad is 2t^2, so 0.25
  // gives 0.125. OutBack overshoots 1 before it settles.
  EXPECT_NEAR(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-6);
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);

  Transform& t = GameObject::Create("T").transform();
  Tween yoyo =
      Tween::MoveLocal(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // Two loops of 30 frames: after 45 the second, going back, is halfway from 4 to 0.
  Frames(45);
  EXPECT_NEAR(t.localPosition().x, 2, 1e-3);  // on its way back
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 0, 1e-4);
  EXPECT_FALSE(yoyo.IsActive());
}

}  // namespace
}  // namespace lc::test

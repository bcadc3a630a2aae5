#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace lc {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }

  // A one-shot burst: 0.2 s of emission, particles living just under 0.5 s (30 frames).
  ParticleSystem& MakeBurst(GameObject*& object) {
    object = &GameObject::Create("Effect");
    ParticleSystem& ps = object->AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 0.2f;
    ps.burstCount = 12;
    ps.startLifetime = 0.49f;
    ps.lifetimeRandomness = 0;
    ps.AddStoppedListener([this](ParticleSystem&) {
      stops++;
      stopFrame = Time::Get().frameCount;
    });
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1 / 60.f);
  }
  int stops = 0;
  int64_t stopFrame = -1;
};

TEST_F(ParticleSystemTest, AOneShotStopsOnceAfterItsLastParticleDies) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 12);
  Frames(15);  // 0.25 s: emission over, particles still alive
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(stops, 0);
  Frames(20);  // 0.58 s: every particle (0.5 s) has died
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stopFrame, 30);  // the frame the 0.5 s lives ran out
  Frames(30);
  EXPECT_EQ(stops, 1);
  ps.Play();  // each play gets its own notification
  Frames(40);
  EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndNotifiesWhenTheRestHaveGone) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.loop = true;
  ps.rateOverTime = 60;
  ps.Play();
  Frames(120);
  EXPECT_TRUE(ps.isPlaying());  // a loop never ends by itself
  EXPECT_EQ(stops, 0);
  EXPECT_GT(ps.particleCount(), 12);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  Frames(10);
  EXPECT_EQ(stops, 0);
  Frames(25);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, StopWithClearNotifiesOnTheNextFrame) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.Play();
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(stops, 0);
  Frames(1);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffDropsTheEffectWithoutNotice) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.Play();
  Frames(2);
  o->SetActive(false);
  EXPECT_FALSE(ps.IsAlive());
  Frames(60);
  EXPECT_EQ(stops, 0);
  // Back on, playOnAwake plays again.
  ps.playOnAwake = true;
  o->SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  Frames(60);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, RunsInScaledTime) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.Play();
  Time::Get().timeScale = 0;
  Frames(120);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 12);
  Time::Get().timeScale = 1;
  Frames(40);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, AListenerMayGiveTheObjectBack) {
  // A pooled effect deactivates its own object from the notification; another effect in the
  // same frame still runs.
  GameObject* a;
  ParticleSystem& first = MakeBurst(a);
  GameObject* b;
  ParticleSystem& second = MakeBurst(b);
  first.AddStoppedListener([](ParticleSystem& ps) { ps.gameObject().SetActive(false); });
  second.AddStoppedListener([](ParticleSystem& ps) { GameObject::Destroy(ps.gameObject()); });
  first.Play();
  second.Play();
  Frames(40);
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(ParticleSystemTest, StopActionDisablesTheObject) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.stopAction = ParticleStopAction::Disable;
  ps.Play();
  Frames(40);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(ParticleSystemTest, LoopsBurstEveryCycleAndParticlesFallAndFade) {
  GameObject* o;
  ParticleSystem& ps = MakeBurst(o);
  ps.loop = true;
  ps.duration = 0.25f;
  ps.startLifetime = 10;
  ps.startSpeed = 0;
  ps.speedRandomness = 0;
  ps.gravity = 10;
  ps.startColor = {1, 1, 1, 1};
  ps.endColor = {1, 0, 0, 0};
  o->transform().SetPosition({0, 5, 0});
  ps.Play();
  Frames(55);  // 0.92 s: bursts at 0, 0.25, 0.5 and 0.75 s
  EXPECT_EQ(ps.particleCount(), 12 * 4);
  // The oldest started at rest 0.92 s ago: y = 5 - g t² / 2 = 0.8 (less the step error).
  float lowest = 5;
  for (const Particle& p : ps.particles()) lowest = std::min(lowest, p.position.y);
  EXPECT_NEAR(lowest, 0.76f, 0.1f);
  const Particle& oldest = *std::min_element(
      ps.particles().begin(), ps.particles().end(),
      [](const Particle& x, const Particle& y) { return x.position.y < y.position.y; });
  EXPECT_NEAR(ps.ColorOf(oldest).g, 0.9f, 0.01f);  // a tenth of its 10 s life
}

}  // namespace
}  // namespace lc

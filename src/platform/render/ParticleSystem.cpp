/*
 * Runs one particle effect on the CPU. Play, called directly or left pending by OnEnable, starts a
 * cycle; each Simulate call then emits what is due, moves and ages the live particles and, once
 * emission has ended and the last particle is gone, applies the stop action and calls the
 * listeners. Bursts and the steady rate both go through Emit, which reads the object's transform
 * at that moment.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace lc {

float ParticleSystem::NextRandom() {
  // Zero means not yet seeded; xorshift never reaches zero from another value, so a seeded stream
  // stays seeded and a later Play carries on the sequence.
  if (rng_ == 0) rng_ = seed ? seed : Engine::Get().System<RenderSystem>().NextParticleSeed();
  // xorshift32: the effect's own stream, so effects never shift the game's random draws.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  playPending_ = false;
  particles_.reserve(size_t(std::max(0, maxParticles)));
  playing_ = emitting_ = true;
  notifyPending_ = true;
  time_ = 0;
  rateCarry_ = 0;
  Emit(burstCount);
}

// Without `clear` the live particles keep moving and ageing in Simulate until they die, and the
// stop notification comes then.
void ParticleSystem::Stop(bool clear) {
  playPending_ = false;
  playing_ = emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::AddStoppedListener(std::function<void(ParticleSystem&)> listener) {
  stopped_.push_back(std::move(listener));
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const Transform& t = transform();
  glm::vec3 origin = t.position();
  glm::quat rotation = t.rotation();
  constexpr float kPi = std::numbers::pi_v<float>;
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    glm::vec3 dir;
    float azimuth = NextRandom() * 2.0f * kPi;
    if (shape == ParticleShape::Sphere) {
      float z = NextRandom() * 2.0f - 1.0f, r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(azimuth), z, r * std::sin(azimuth)};
    } else {
      // Uniform over the cap of the cone around +Y.
      float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
      // Equal steps in height cover equal areas of a sphere, so y is drawn evenly from cosMax to
      // 1. A coneAngle of 60 gives cosMax 0.5 and y between 0.5 and 1.
      float y = 1.0f - NextRandom() * (1.0f - cosMax), r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      dir = {r * std::cos(azimuth), y, r * std::sin(azimuth)};
    }
    dir = rotation * dir;
    Particle p;
    p.position = origin + dir * (shapeRadius * NextRandom());
    p.velocity = dir * startSpeed * (1.0f - speedRandomness * NextRandom());
    // The floor keeps the division by lifetime in ColorOf and SizeOf valid.
    p.lifetime = std::max(0.01f, startLifetime * (1.0f - lifetimeRandomness * NextRandom()));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  if (playPending_) Play();
  if (emitting_) {
    float cycle = std::max(0.001f, duration);
    float remaining = dt;
    // Walk cycle boundaries inside this step so a looping burst is never skipped.
    while (emitting_) {
      // With duration 1, time_ 0.9 and dt 0.25, the first pass covers 0.1 and ends the cycle; a
      // looping effect then bursts and spends the other 0.15 in the new cycle.
      float step = std::min(remaining, cycle - time_);
      rateCarry_ += rateOverTime * step;
      // Whole particles are emitted and the fraction is carried: 2.5 due emits 2 and leaves 0.5
      // for the next pass.
      int n = int(rateCarry_);
      rateCarry_ -= float(n);
      Emit(n);
      time_ += step;
      remaining -= step;
      if (time_ < cycle - 1e-6f) break;
      if (loop) {
        time_ = 0;
        Emit(burstCount);
        if (remaining <= 0) break;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }
  glm::vec3 g(0, -gravity, 0);
  // Exponential decay makes the damping independent of the step: two half steps multiply to the
  // same factor as one whole.
  float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still handled in this
      // step. Order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + g * dt) * damp;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_ && particles_.empty()) {
    playing_ = false;
    if (notifyPending_) {
      // Cleared before the calls, so a listener that calls Play arms the next notification.
      notifyPending_ = false;
      if (stopAction == ParticleStopAction::Disable)
        gameObject().SetActive(false);
      else if (stopAction == ParticleStopAction::Destroy)
        GameObject::Destroy(gameObject());
      // Listeners may add or drop listeners: call a snapshot by index.
      for (size_t i = 0, n = stopped_.size(); i < n && i < stopped_.size(); ++i) stopped_[i](*this);
    }
  }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  // At age 0.5 of a lifetime of 2, t is 0.25; sizes going from 1 to 0 then give 0.75.
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

void ParticleSystem::OnEnable() {
  Engine::Get().System<RenderSystem>().Register(*this);
  // The start waits for the next Simulate, so the first burst uses the transform the object has by
  // then.
  if (playOnAwake) playPending_ = true;
}

void ParticleSystem::OnDisable() {
  // An effect switched off is gone: no particles and no notification left over.
  playing_ = emitting_ = notifyPending_ = playPending_ = false;
  particles_.clear();
  if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::ParticleSystem, "ParticleSystem",
                      .Field("duration", &lc::ParticleSystem::duration)
                          .Field("loop", &lc::ParticleSystem::loop)
                          .Field("playOnAwake", &lc::ParticleSystem::playOnAwake)
                          .Field("burstCount", &lc::ParticleSystem::burstCount)
                          .Field("rateOverTime", &lc::ParticleSystem::rateOverTime)
                          .Field("startLifetime", &lc::ParticleSystem::startLifetime)
                          .Field("lifetimeRandomness", &lc::ParticleSystem::lifetimeRandomness)
                          .Field("startSpeed", &lc::ParticleSystem::startSpeed)
                          .Field("speedRandomness", &lc::ParticleSystem::speedRandomness)
                          .Field("gravity", &lc::ParticleSystem::gravity)
                          .Field("drag", &lc::ParticleSystem::drag)
                          .Field("startColor", &lc::ParticleSystem::startColor)
                          .Field("endColor", &lc::ParticleSystem::endColor)
                          .Field("startSize", &lc::ParticleSystem::startSize)
                          .Field("endSize", &lc::ParticleSystem::endSize)
                          .Field("shape", &lc::ParticleSystem::shape)
                          .Field("coneAngle", &lc::ParticleSystem::coneAngle)
                          .Field("shapeRadius", &lc::ParticleSystem::shapeRadius)
                          .Field("maxParticles", &lc::ParticleSystem::maxParticles)
                          .Field("renderMode", &lc::ParticleSystem::renderMode)
                          .Field("stopAction", &lc::ParticleSystem::stopAction)
                          .Field("seed", &lc::ParticleSystem::seed)
                          .Method("Play", &lc::ParticleSystem::Play))

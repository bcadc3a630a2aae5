// ParticleSystem: a short visual effect (sparks, dust, splashes) made of many small particles
// emitted from the object, moving under gravity and fading over their life. It is simulated in
// the frame's late phase in scaled time on every backend, so the headless game sees the same
// is-playing state and the same stop notification; the desktop draws the particles as
// camera-facing quads or small cubes. Pooled effects give themselves back on the notification.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"

namespace lc {

enum class ParticleShape { Cone, Sphere };
enum class ParticleRenderMode { Billboard, Cube };
/// What the system does to its object when it stops by itself or after Stop.
enum class ParticleStopAction { None, Disable, Destroy };

NLOHMANN_JSON_SERIALIZE_ENUM(ParticleShape,
                             {{ParticleShape::Cone, "cone"}, {ParticleShape::Sphere, "sphere"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ParticleRenderMode, {{ParticleRenderMode::Billboard, "billboard"},
                                                  {ParticleRenderMode::Cube, "cube"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ParticleStopAction, {{ParticleStopAction::None, "none"},
                                                  {ParticleStopAction::Disable, "disable"},
                                                  {ParticleStopAction::Destroy, "destroy"}})

struct Particle {
  glm::vec3 position{0};  ///< world
  glm::vec3 velocity{0};  ///< world, m/s
  float age = 0;          ///< seconds
  float lifetime = 1;     ///< seconds
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;  ///< seconds of one emission cycle
  bool loop = false;      ///< start a new cycle (and burst) at the end of each one
  /// Play whenever the object becomes active. The first burst leaves at the next simulation
  /// step, so fields set right after the object is made still apply to it.
  bool playOnAwake = true;
  int burstCount = 10;              ///< particles emitted at the start of each cycle
  float rateOverTime = 0;           ///< particles per second during a cycle
  float startLifetime = 1.0f;       ///< seconds
  float lifetimeRandomness = 0.3f;  ///< 0..1: a lifetime is cut by up to this share
  float startSpeed = 3.0f;          ///< m/s
  float speedRandomness = 0.5f;     ///< 0..1: a speed is cut by up to this share
  float gravity = 9.81f;            ///< m/s² pulling particles toward -Y
  float drag = 0.0f;                ///< 1/s, slows particles down
  glm::vec4 startColor{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};  ///< the colour at the end of a particle's life
  float startSize = 0.2f;          ///< metres
  float endSize = 0.05f;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.0f;   ///< degrees from the object's +Y (cone shape)
  float shapeRadius = 0.0f;  ///< metres: particles start within this distance of the object
  int maxParticles = 500;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  ParticleStopAction stopAction = ParticleStopAction::None;
  /// 0: the next of a fixed sequence of seeds per engine run. The game's Random is never used.
  uint32_t seed = 0;

  /// Starts a cycle from the beginning (with its burst); a playing system restarts its cycle
  /// and keeps the particles already out.
  void Play();
  /// Ends emission; particles already out live on. `clear` removes them at once. The stop
  /// notification follows when the last particle has gone.
  void Stop(bool clear = false);
  /// True from Play until Stop, or until a non-looping system has emitted its cycle and its
  /// last particle has died.
  bool isPlaying() const { return playing_ || playPending_; }
  bool isEmitting() const { return emitting_; }
  /// Playing or still showing particles.
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return int(particles_.size()); }
  /// Makes room for maxParticles now, and for a stop listener (a pooled effect adds one to give
  /// itself back). An object made ahead of its use (a pooled copy) calls it for its effects, so
  /// that their first play in the middle of a run does not allocate.
  void ReserveParticles() {
    particles_.reserve(size_t(std::max(0, maxParticles)));
    stopped_.reserve(stopped_.size() + 1);
  }

  /// Called once each time a played system has stopped and its last particle has gone, after
  /// the stop action is taken. A listener may deactivate or destroy the object.
  void AddStoppedListener(std::function<void(ParticleSystem&)> listener);
  void ClearStoppedListeners() { stopped_.clear(); }

  /// Advances the simulation by `dt` scaled seconds (the render system calls it each frame).
  void Simulate(float dt);

  /// Colour and size of a particle at its age.
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  float NextRandom();  // [0, 1)
  std::vector<Particle> particles_;
  std::vector<std::function<void(ParticleSystem&)>> stopped_;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool notifyPending_ = false;
  bool playPending_ = false;  // played on enable, first step not yet taken
  uint32_t rng_ = 0;
};

}  // namespace lc

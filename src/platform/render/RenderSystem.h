// RenderSystem: draws the 3D world of the main camera each frame and runs the particle
// simulation. Mesh renderers, sprites and particle systems register while enabled; a frame
// groups mesh renderers by model and draws each group as one instanced call, then blob
// shadows, particles and sprites in a few more, so a busy stream stays at a few dozen calls.
//
// Order 100 within a phase. Interface drawing comes after the world: UI systems use an Order()
// above 100. During Render() the window's GL context is current and the viewport is the whole
// drawable (lc::Screen::width() x height()). The world may be drawn at a lower render scale
// off screen and stretched over the window (the interface stays sharp at full size). After the
// world is drawn the depth buffer holds the scene (at a lower scale, nothing of use), depth
// testing is still on (a UI drawer turns it off), face culling is off and
// alpha blending (source alpha, one minus source alpha) is on; no program or vertex array is
// bound. Headless (no window) Render() is never called; the late-phase particle simulation
// runs on every backend, and CollectBatches shows what a frame would draw.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/EngineSystem.h"

namespace lc {

class Camera;
class MeshRenderer;
class Model;
class ParticleSystem;
class SpriteRenderer;
class GlRenderer;
class Transform;

/// What the last drawn frame cost.
struct RenderStats {
  int drawCalls = 0;        ///< every draw call the frame issued: the world and the widgets
  int widgetDrawCalls = 0;  ///< of which drawing the interface
  int meshInstances = 0;    ///< mesh renderers drawn (after culling)
  int culled = 0;           ///< mesh renderers outside the view
  int shadows = 0;
  int particles = 0;
  int sprites = 0;
  bool shadowMapped = false;  ///< shadows came from the shadow map (else blobs)
};

/// Per-instance data of an instanced mesh draw: object to world, tint, override (a > 0: on).
struct MeshInstance {
  glm::mat4 matrix;
  glm::vec4 tint;
  glm::vec4 colorOverride;
};

/// One model's instances in a frame: those casting shadows first.
struct MeshBatch {
  Model* model = nullptr;
  std::vector<MeshInstance> instances;
  size_t casters = 0;                ///< instances[0, casters) cast shadows
  std::vector<MeshInstance> others;  // scratch while collecting
};

class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  int Order() const override { return 100; }
  void LateFrame(float dt, float unscaledDt) override;
  void Render() override;

  void Register(MeshRenderer& r);
  void Unregister(MeshRenderer& r);
  /// Makes room for this many enabled renderers and effects at once (the most that exist), so
  /// that reaching those numbers in play allocates nothing.
  void Reserve(size_t meshes, size_t particles);
  void Register(SpriteRenderer& s);
  void Unregister(SpriteRenderer& s);
  void Register(ParticleSystem& p);
  void Unregister(ParticleSystem& p);

  const RenderStats& stats() const { return stats_; }
  /// The fraction of the window's size the world is drawn at before it is stretched over the
  /// window; the interface is always drawn at full size. 1 unless set or chosen.
  float renderScale() const { return renderScale_; }
  /// Fixes the render scale (clamped to [0.25, 1]) and stops choosing it.
  void SetRenderScale(float scale);
  /// Chooses the render scale from now on from the measured frames (see ObserveFrame), starting
  /// from the one kept in `settingsPath` (a file of its own, not part of the game's save) and
  /// keeping each new choice there. Empty path: nothing kept.
  void AutoRenderScale(const std::string& settingsPath);
  /// One frame's wall-clock time and working time (seconds, the present included), as the
  /// chooser sees it. Over each second it keeps the mean work at the scale in use. A second
  /// whose work does not fit the frame-rate target's period tries the next tenth down (to a
  /// floor: 0.35, and at least 360 rows on the short side), unless that tenth was measured no
  /// faster lately; when the scale below turns out no faster than the one above it (what the
  /// present, the stretch and the interface cost does not shrink with the scale), the chooser
  /// goes back up and leaves the lower one alone for a while, so it never settles below a
  /// scale that was as fast. A second that fits tries the next tenth up, unless that one
  /// failed lately: a scale that fails is left alone for 3 seconds the first time, then
  /// kRetrySeconds, doubling with each failure. Frames longer than kHitchSeconds (loading),
  /// the kSettleSeconds after one or after the start, and the first frames at a new scale are
  /// not counted. Render() calls it; exposed for tests.
  void ObserveFrame(float wallSeconds, float workSeconds);
  /// The lowest scale the chooser goes to on a window of this size.
  static float RenderScaleFloor(int width, int height);
  static constexpr float kHitchSeconds = 0.1f;
  static constexpr float kSettleSeconds = 2.0f;
  /// Left out after each change of scale: the new picture's buffers are made in them.
  static constexpr float kChangeSettleSeconds = 0.25f;
  /// How much faster a lower scale must be to count as faster (measurements wobble).
  static constexpr float kGainNeeded = 0.04f;
  /// How long a second's measurement of a scale is trusted.
  static constexpr int kRecordSeconds = 30;
  static constexpr int kRetrySeconds = 30;

  /// Counts draw calls a later drawer (the interface) issued this frame.
  void CountWidgetDrawCalls(int calls) {
    stats_.drawCalls += calls;
    stats_.widgetDrawCalls += calls;
  }

  /// The object-to-world matrix `t` is drawn with this frame: its own, or moved along with the
  /// body it rides on where that body is drawn between physics steps.
  static glm::mat4 DrawnMatrix(const Transform& t);

  /// Seeds for particle systems that name none: a fixed sequence per engine run, so a run
  /// repeats exactly without the effects drawing on the game's random numbers.
  uint32_t NextParticleSeed();

  /// Groups the visible mesh renderers of `camera` by model into `batches_` (reused storage;
  /// no allocation once warm). Render() calls it; exposed so headless code can see the
  /// batching a frame would draw.
  void CollectBatches(const Camera& camera);
  const std::vector<MeshBatch*>& batches() const { return activeBatches_; }

 private:
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleSystem*> particles_;
  std::vector<ParticleSystem*> simulating_;  // snapshot while simulating
  std::unordered_map<Model*, MeshBatch> batchByModel_;
  std::vector<MeshBatch*> activeBatches_;
  RenderStats stats_;
  uint32_t particleSeed_ = 0x9E3779B9u;
  float renderScale_ = 1;
  bool autoScale_ = false;
  std::string scaleSettingsPath_;
  int scaleFrames_ = 0;
  float scaleWall_ = 0, scaleWork_ = 0;
  int scaleSeconds_ = 0;  // seconds the chooser has measured
  float settling_ = 0;    // seconds still to be left out
  struct ScaleRecord {
    float work = 0;          // mean work per frame in the last second measured at this scale
    int measuredAt = -1;     // in scaleSeconds_; -1: never
    int failures = 0;        // seconds it did not fit the period
    int retryAt = 0;         // not tried from below before this second
    int noGainFailures = 0;  // times it was no faster than the scale above it
    int noGainUntil = 0;     // not tried from above before this second
  };
  std::array<ScaleRecord, 21> scaleRecords_{};  // by ScaleSlot
  static size_t ScaleSlot(float scale);         // scale in twentieths
  bool Fresh(const ScaleRecord& r) const {
    return r.measuredAt >= 0 && scaleSeconds_ - r.measuredAt <= kRecordSeconds;
  }
  void ChooseScale(float work);
  std::unique_ptr<GlRenderer> gl_;
};

}  // namespace lc

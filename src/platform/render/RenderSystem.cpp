#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace lc {

namespace {

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);  // rows of m as columns
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Sphere(const glm::vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                             glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Scratch lists of one frame, kept so that a warm frame allocates nothing.
struct Scratch {
  std::vector<glm::vec4> blobs;
  std::vector<QuadInstance> particleQuads;
  std::vector<MeshInstance> particleCubes;
  struct SpriteDraw {
    float depth;
    const Sprite* sprite;
    QuadInstance quad;
  };
  std::vector<SpriteDraw> sprites;
  std::vector<QuadInstance> run;
  std::vector<std::pair<Model*, MeshInstance>> translucent;
  std::vector<MeshInstance> one;
};
Scratch& FrameScratch() {
  static Scratch s;
  return s;
}

// The direction sunlight travels (unit).
glm::vec3 SunDirection() {
  if (const Light* light = Light::main()) return glm::normalize(light->transform().forward());
  return -glm::normalize(glm::vec3(-0.4f, 1.0f, -0.6f));
}

// The sun's view over a square of the world around the point the camera looks at, snapped to
// whole shadow-map texels so that shadows do not shimmer as the camera moves.
glm::mat4 ShadowMatrix(const Camera& camera, glm::vec3 sun, float halfSize, int mapSize) {
  const Transform& ct = camera.transform();
  glm::vec3 eye = ct.position(), fwd = ct.forward();
  glm::vec3 focus = eye + fwd * halfSize;
  if (fwd.y < -0.05f) {
    float t = -eye.y / fwd.y;  // where the view axis meets the ground plane y = 0
    if (t > 0 && t < 4.0f * halfSize) focus = eye + fwd * t;
  }
  glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 rotation = glm::lookAtLH(glm::vec3(0), sun, up);
  glm::vec3 c = glm::vec3(rotation * glm::vec4(focus, 1.0f));
  float texel = 2.0f * halfSize / float(mapSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  float depth = halfSize * 2.0f + 30.0f;
  return glm::orthoLH_NO(c.x - halfSize, c.x + halfSize, c.y - halfSize, c.y + halfSize,
                         c.z - depth, c.z + depth) *
         rotation;
}

// The matrix to draw an object with: its transform's, moved as the body it rides on is drawn
// (physics steps and display frames do not line up; see PhysicsSystem::DrawnPose).
const glm::mat4* ShiftOf(const Transform& t, const std::vector<PhysicsSystem::DrawShift>& shifts) {
  if (shifts.empty()) return nullptr;
  for (const GameObject* o = &t.gameObject(); o; o = o->parent())
    for (const PhysicsSystem::DrawShift& s : shifts)
      if (s.body == o) return &s.shift;
  return nullptr;
}
glm::mat4 Drawn(const Transform& t, const std::vector<PhysicsSystem::DrawShift>& shifts) {
  const glm::mat4* shift = ShiftOf(t, shifts);
  return shift ? *shift * t.localToWorldMatrix() : t.localToWorldMatrix();
}
glm::vec3 DrawnPosition(const Transform& t, const std::vector<PhysicsSystem::DrawShift>& shifts) {
  const glm::mat4* shift = ShiftOf(t, shifts);
  return shift ? glm::vec3(*shift * glm::vec4(t.position(), 1.0f)) : t.position();
}

const std::vector<PhysicsSystem::DrawShift>& CurrentShifts() {
  static const std::vector<PhysicsSystem::DrawShift> none;
  PhysicsSystem* physics = PhysicsSystem::Find();
  return physics ? physics->DrawShifts() : none;
}

Model& ParticleCube() {
  static Model cube = [] {
    Model m;
    m.parts.push_back(ModelPart{});
    m.Bake();
    return m;
  }();
  return cube;
}

}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::Register(MeshRenderer& r) { meshes_.push_back(&r); }
void RenderSystem::Reserve(size_t meshes, size_t particles) {
  meshes_.reserve(meshes);
  particles_.reserve(particles);
  simulating_.reserve(particles_.capacity());
}
void RenderSystem::Unregister(MeshRenderer& r) { std::erase(meshes_, &r); }
void RenderSystem::Register(SpriteRenderer& s) { sprites_.push_back(&s); }
void RenderSystem::Unregister(SpriteRenderer& s) { std::erase(sprites_, &s); }
void RenderSystem::Register(ParticleSystem& p) {
  particles_.push_back(&p);
  simulating_.reserve(particles_.capacity());  // so the per-frame snapshot never allocates
}
void RenderSystem::Unregister(ParticleSystem& p) {
  std::erase(particles_, &p);
  std::replace(simulating_.begin(), simulating_.end(), &p, static_cast<ParticleSystem*>(nullptr));
}

glm::mat4 RenderSystem::DrawnMatrix(const Transform& t) { return Drawn(t, CurrentShifts()); }

void RenderSystem::SetRenderScale(float scale) {
  renderScale_ = std::clamp(scale, 0.25f, 1.0f);
  autoScale_ = false;
}

size_t RenderSystem::ScaleSlot(float scale) {
  return size_t(std::clamp(std::lround(scale * 20.0f), 0L, 20L));
}

float RenderSystem::RenderScaleFloor(int width, int height) {
  const int shortSide = std::max(1, std::min(width, height));
  return std::clamp(360.0f / float(shortSide), 0.35f, 1.0f);
}

void RenderSystem::AutoRenderScale(const std::string& settingsPath) {
  autoScale_ = true;
  scaleSettingsPath_ = settingsPath;
  scaleFrames_ = 0;
  scaleWall_ = scaleWork_ = 0;
  scaleSeconds_ = 0;
  scaleRecords_ = {};
  settling_ = kSettleSeconds;
  std::string text, error;
  if (settingsPath.empty() || !Files::Exists(settingsPath)) return;
  if (!Files::ReadAllText(settingsPath, text, error)) {
    Log::Error("render scale: " + error);
    return;
  }
  const json settings = json::parse(text, nullptr, false);
  if (settings.is_object() && settings.contains("renderScale") &&
      settings["renderScale"].is_number())
    renderScale_ = std::clamp(settings["renderScale"].get<float>(), 0.25f, 1.0f);
  else
    Log::Error("render scale: " + settingsPath + ": renderScale is not a number");
}

void RenderSystem::ObserveFrame(float wallSeconds, float workSeconds) {
  if (!autoScale_) return;
  if (wallSeconds > kHitchSeconds) {
    // A scene loading or the process held up: nothing the scale costs. The frames after it
    // are left to settle (shaders for new things being built, effects starting) before
    // measuring starts over.
    scaleFrames_ = 0;
    scaleWall_ = scaleWork_ = 0;
    settling_ = kSettleSeconds;
    return;
  }
  if (settling_ > 1e-4f) {  // as the second below, give or take rounding
    settling_ -= wallSeconds;
    return;
  }
  ++scaleFrames_;
  scaleWall_ += wallSeconds;
  scaleWork_ += workSeconds;
  if (scaleWall_ < 1.0f - 1e-4f) return;  // a second, give or take rounding
  const float work = scaleWork_ / float(scaleFrames_);
  scaleFrames_ = 0;
  scaleWall_ = scaleWork_ = 0;
  ++scaleSeconds_;
  ChooseScale(work);
}

void RenderSystem::ChooseScale(float work) {
  const int target = Time::Get().targetFrameRate > 0 ? Time::Get().targetFrameRate : 60;
  const float period = 1.0f / float(target);
  const float floor = RenderScaleFloor(Screen::width(), Screen::height());
  const float current = std::max(renderScale_, floor);
  const float up = std::min(1.0f, current + 0.1f);
  const float down = std::max(floor, current - 0.1f);
  ScaleRecord& here = scaleRecords_[ScaleSlot(current)];
  ScaleRecord& above = scaleRecords_[ScaleSlot(up)];
  ScaleRecord& below = scaleRecords_[ScaleSlot(down)];
  here.work = work;
  here.measuredAt = scaleSeconds_;
  float next = current;
  if (work <= period) {
    // Fits: try a tenth up, unless that one failed lately.
    if (current < 1.0f && scaleSeconds_ >= above.retryAt) next = up;
  } else {
    // Too slow here. This scale is not tried from below for a while, longer each time it
    // fails (the first failure may only be the start of a scene settling).
    here.retryAt =
        scaleSeconds_ + (here.failures == 0 ? 3 : kRetrySeconds << std::min(here.failures - 1, 4));
    ++here.failures;
    if (current < 1.0f && Fresh(above) && above.work <= work * (1.0f + kGainNeeded)) {
      // Lowering bought nothing: back up, and this scale waits before it is tried again.
      here.noGainUntil = scaleSeconds_ + (kRetrySeconds << std::min(here.noGainFailures, 4));
      ++here.noGainFailures;
      next = up;
    } else if (down < current && scaleSeconds_ >= below.noGainUntil &&
               !(Fresh(below) && below.work >= work * (1.0f - kGainNeeded))) {
      next = down;
    }
  }
  if (next == renderScale_) return;
  renderScale_ = next;
  settling_ = kChangeSettleSeconds;
  if (scaleSettingsPath_.empty()) return;
  std::string error;
  json settings = {{"renderScale", renderScale_}};
  if (!Files::WriteAllText(scaleSettingsPath_, settings.dump(), error))
    Log::Error("render scale: " + error);
}

uint32_t RenderSystem::NextParticleSeed() {
  particleSeed_ += 0x6D2B79F5u;
  return particleSeed_ ? particleSeed_ : 1u;
}

void RenderSystem::LateFrame(float dt, float /*unscaledDt*/) {
  // A stop listener may switch effects off (or on): simulate a snapshot, skipping the dropped.
  simulating_.assign(particles_.begin(), particles_.end());
  for (size_t i = 0; i < simulating_.size(); ++i)
    if (ParticleSystem* p = simulating_[i]) p->Simulate(dt);
  simulating_.clear();
}

void RenderSystem::CollectBatches(const Camera& camera) {
  for (MeshBatch* b : activeBatches_) {
    b->instances.clear();
    b->others.clear();
    b->casters = 0;
  }
  activeBatches_.clear();
  Scratch& s = FrameScratch();
  s.blobs.clear();
  s.translucent.clear();
  stats_.meshInstances = stats_.culled = 0;
  Frustum frustum(camera.viewProjectionMatrix());
  // Blobs slide away from the sun by the height of the object's middle, as its real shadow
  // would, so that they show beside tall things instead of hiding under them.
  glm::vec3 sun = SunDirection();
  glm::vec2 slide = sun.y < -0.2f ? glm::vec2(sun.x, sun.z) / -sun.y : glm::vec2(0);
  // Per metre of height, where a shadow lands (only with the shadow map: blobs stay close).
  glm::vec3 sunStep = sun.y < -0.2f ? sun / -sun.y : glm::vec3(0);
  const RenderSettings* look = RenderSettings::main();
  const glm::vec3* ground = look && look->shadowMap ? &sunStep : nullptr;
  const std::vector<PhysicsSystem::DrawShift>& shifts = CurrentShifts();
  for (MeshRenderer* r : meshes_) {
    Model* model = r->ResolvedModel();
    if (!model || model->vertices.empty()) continue;
    const glm::mat4 m = Drawn(r->transform(), shifts);
    glm::vec3 center = glm::vec3(m * glm::vec4(model->boundsCenter(), 1.0f));
    float radius = model->boundsRadius() * MaxScale(m);
    // Just outside the view, a caster may still throw its shadow into it: where the sun
    // carries its centre down to its foot's height.
    bool visible = frustum.Sphere(center, radius) ||
                   (r->castShadow && ground != nullptr &&
                    frustum.Sphere(center + *ground * (radius + center.y - m[3].y), radius));
    if (!visible) {
      stats_.culled++;
      continue;
    }
    if (r->tint.a < 1.0f) {
      // See-through models (a ghost) cast nothing and go after the solid pass.
      glm::vec4 tintOver =
          r->useColorOverride ? glm::vec4(glm::vec3(r->colorOverride), 1.0f) : glm::vec4(0);
      s.translucent.push_back({model, {m, r->tint, tintOver}});
      stats_.meshInstances++;
      continue;
    }
    MeshBatch& batch = batchByModel_[model];
    if (batch.instances.empty() && batch.others.empty()) {
      batch.model = model;
      activeBatches_.push_back(&batch);
    }
    glm::vec4 over =
        r->useColorOverride ? glm::vec4(glm::vec3(r->colorOverride), 1.0f) : glm::vec4(0);
    (r->castShadow ? batch.instances : batch.others).push_back({m, r->tint, over});
    stats_.meshInstances++;
    if (r->castShadow && model->shadowRadius > 0) {
      // On the model's lowest point below its centre, lifted off the ground it stands on.
      glm::vec3 foot = glm::vec3(m * glm::vec4(model->boundsCenter().x, model->boundsMin.y,
                                               model->boundsCenter().z, 1.0f));
      float scale = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])));
      float height = (model->boundsCenter().y - model->boundsMin.y) * glm::length(glm::vec3(m[1]));
      glm::vec2 offset = slide * height * 0.8f;
      s.blobs.push_back({foot.x + offset.x, foot.y + 0.02f, foot.z + offset.y,
                         model->shadowRadius * scale * 1.2f});
    }
  }
  for (MeshBatch* b : activeBatches_) {
    b->casters = b->instances.size();
    b->instances.insert(b->instances.end(), b->others.begin(), b->others.end());
  }
  stats_.shadows = int(s.blobs.size());
}

void RenderSystem::Render() {
  if (!gl_) {
    gl_ = std::make_unique<GlRenderer>();
    std::string error;
    if (!gl_->Init(error)) {
      Log::Error("renderer: " + error);
      gl_.reset();
      return;
    }
  }
  stats_ = RenderStats{};
  const Time& time = Time::Get();
  // The frame before, measured, is a drawn one's cost only when it was drawn.
  if (time.frameCount > 1 && Engine::Get().previousFrameShown())
    ObserveFrame(time.wallDeltaTime, time.wallWorkTime);
  Camera* camera = Camera::main();
  FrameParams p;
  p.width = Screen::width();
  p.height = Screen::height();
  p.renderScale =
      autoScale_ ? std::max(renderScale_, RenderScaleFloor(p.width, p.height)) : renderScale_;
  if (camera) p.clearColor = camera->backgroundColor;
  p.toLight = -SunDirection();
  if (const Light* light = Light::main())
    p.lightColor = glm::vec3(light->color) * light->intensity;
  else
    p.lightColor = glm::vec3(0.95f, 0.92f, 0.85f);
  if (const RenderSettings* rs = RenderSettings::main()) {
    p.ambient = glm::vec3(rs->ambientColor);
    p.fog = rs->fog;
    p.fogStart = rs->fogStart;
    p.fogEnd = rs->fogEnd;
    p.fogColor = rs->fogColor.a > 0 ? glm::vec3(rs->fogColor) : glm::vec3(p.clearColor);
    p.shadowStrength = rs->shadowStrength;
  } else {
    static const RenderSettings defaults;  // never enabled: only its default values are read
    p.ambient = glm::vec3(defaults.ambientColor);
    p.fog = defaults.fog;
    p.fogStart = defaults.fogStart;
    p.fogEnd = defaults.fogEnd;
    p.fogColor = glm::vec3(p.clearColor);
    p.shadowStrength = defaults.shadowStrength;
  }
  if (camera) {
    p.view = camera->worldToCameraMatrix();
    p.viewProjection = camera->projectionMatrix() * p.view;
    const RenderSettings* rs = RenderSettings::main();
    p.shadowMap = rs && rs->shadowMap;
    if (p.shadowMap)
      p.lightViewProjection = ShadowMatrix(*camera, SunDirection(), rs ? rs->shadowDistance : 28.0f,
                                           GlRenderer::kShadowMapSize);
  }
  gl_->BeginFrame(p);
  if (!camera) {
    gl_->EndFrame();
    return;
  }

  CollectBatches(*camera);
  bool mapped = p.shadowMap && gl_->BeginShadowPass();
  if (mapped) {
    for (MeshBatch* b : activeBatches_)
      stats_.drawCalls += gl_->DrawMeshDepth(*b->model, b->instances, b->casters);
    gl_->EndShadowPass();
  }
  for (MeshBatch* b : activeBatches_)
    stats_.drawCalls += gl_->DrawMeshes(*b->model, b->instances, mapped, mapped);

  Scratch& s = FrameScratch();
  const Transform& ct = camera->transform();
  glm::vec3 camRight = ct.right(), camUp = ct.up(), camPos = ct.position(), camFwd = ct.forward();

  // Particles: cubes join the solid pass, quads go with the blended ones.
  s.particleQuads.clear();
  s.particleCubes.clear();
  for (ParticleSystem* ps : particles_) {
    if (ps->particles().empty()) continue;
    for (const Particle& pt : ps->particles()) {
      glm::vec4 c = ps->ColorOf(pt);
      float size = ps->SizeOf(pt);
      if (ps->renderMode == ParticleRenderMode::Cube) {
        glm::mat4 m(size);
        m[3] = glm::vec4(pt.position, 1.0f);
        s.particleCubes.push_back({m, glm::vec4(1), glm::vec4(glm::vec3(c), 1.0f)});
      } else {
        s.particleQuads.push_back({pt.position, 0, camRight * (size * 0.5f), 0,
                                   camUp * (size * 0.5f), 0, c, glm::vec4(0, 0, 1, 1)});
      }
    }
  }
  stats_.particles = int(s.particleQuads.size() + s.particleCubes.size());
  stats_.drawCalls += gl_->DrawMeshes(ParticleCube(), s.particleCubes, mapped, false);
  if (!mapped) stats_.drawCalls += gl_->DrawShadows(s.blobs);
  stats_.shadowMapped = mapped;
  for (const auto& [model, instance] : s.translucent) {
    s.one.assign(1, instance);
    stats_.drawCalls += gl_->DrawTranslucent(*model, s.one, mapped);
  }

  // Sprites and particle quads, far first; runs of one picture are one call.
  const std::vector<PhysicsSystem::DrawShift>& shifts = CurrentShifts();
  s.sprites.clear();
  for (SpriteRenderer* sr : sprites_) {
    const Sprite* sprite = sr->sprite;
    float aspect =
        sprite && sprite->height > 0 ? float(sprite->width) / float(sprite->height) : 1.0f;
    const Transform& t = sr->transform();
    glm::vec3 scale = t.lossyScale();
    const glm::vec3 drawnPos = DrawnPosition(t, shifts);
    float h = sr->size * scale.y, w = sr->size * aspect * scale.x;
    glm::vec3 right = sr->billboard ? camRight : t.right();
    glm::vec3 up = sr->billboard ? camUp : t.up();
    glm::vec3 center =
        drawnPos + right * (w * (0.5f - sr->pivot.x)) + up * (h * (0.5f - sr->pivot.y));
    // Sprite rows start at the top, so v runs downward.
    glm::vec4 uv = sr->flipX ? glm::vec4(1, 1, 0, 0) : glm::vec4(0, 1, 1, 0);
    QuadInstance q{center, 0, right * (w * 0.5f), 0, up * (h * 0.5f), 0, sr->color, uv};
    s.sprites.push_back({glm::dot(center - camPos, camFwd), sprite, q});
  }
  for (const QuadInstance& q : s.particleQuads)
    s.sprites.push_back({glm::dot(q.center - camPos, camFwd), nullptr, q});
  stats_.sprites = int(sprites_.size());
  std::sort(
      s.sprites.begin(), s.sprites.end(),
      [](const Scratch::SpriteDraw& a, const Scratch::SpriteDraw& b) { return a.depth > b.depth; });
  for (size_t i = 0; i < s.sprites.size();) {
    size_t j = i;
    s.run.clear();
    while (j < s.sprites.size() && s.sprites[j].sprite == s.sprites[i].sprite)
      s.run.push_back(s.sprites[j++].quad);
    stats_.drawCalls += gl_->DrawQuads(s.sprites[i].sprite, s.run.data(), s.run.size());
    i = j;
  }
  gl_->EndFrame();
}

}  // namespace lc

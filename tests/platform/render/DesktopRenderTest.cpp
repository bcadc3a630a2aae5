// Draws through the real desktop backend on SDL's offscreen driver and reads the pixels back,
// so the GL path (handedness, face culling, lighting, batching, screenshots) is checked, not
// only the maths. Skipped where no GL context can be made.
#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GlFixture.h"

namespace lc {
namespace {

// Run on desktop GL 3.3 core and on GL ES 3.0, the shaders' two dialects.
class DesktopRenderTest : public test::GlFixture {
 protected:
  void SetUp() override {
    DesktopOptions options;
    options.screenshotPath = TempPng("auto");
    options.screenshotAt = 0.05;
    StartDesktop(options);
    if (IsSkipped()) return;
    ASSERT_TRUE(Engine::Get().backend().HasWindow());
    box.parts.push_back(ModelPart{});
    box.Bake();
  }
  test::FramePixels Capture(const std::string& name) {
    Engine::Get().Frame(1.0f / 60.0f);
    // Draw once more and read that frame's back buffer before it is shown.
    Engine::Get().System<RenderSystem>().Render();
    return ReadBack(name);
  }
  MeshRenderer& Place(glm::vec3 position, glm::vec4 tint) {
    GameObject& o = GameObject::Create("Box");
    o.transform().SetPosition(position);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetModel(&box);
    r.tint = tint;
    r.castShadow = false;
    return r;
  }
  // A red cube right and a blue one left of the view, 10 m ahead, before a green clear colour.
  // The sun shines along +Z: faces toward the camera are fully lit, the far faces get no sun,
  // so seeing a back face (wrong winding) would read dark.
  Camera& RedRightBlueLeft() {
    Camera& cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam.backgroundColor = {0, 1, 0, 1};
    GameObject::Create("Sun").AddComponent<Light>().color = {1, 1, 1, 1};
    RenderSettings& look = GameObject::Create("Look").AddComponent<RenderSettings>();
    look.fog = false;
    look.ambientColor = {0.15f, 0.15f, 0.15f, 1};
    Place({3, 0, 10}, {1, 0, 0, 1});
    Place({-3, 0, 10}, {0, 0, 1, 1});
    return cam;
  }
  Model box;
};

TEST_P(DesktopRenderTest, PlusXIsOnTheRightAndFrontFacesFaceTheCameraInBothProjections) {
  Camera& cam = RedRightBlueLeft();
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    cam.orthographicSize = 4;
    test::FramePixels img = Capture(ortho ? "ortho" : "perspective");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    glm::ivec3 red = img.At(cam.WorldToScreenPoint({3, 0, 10}));
    glm::ivec3 blue = img.At(cam.WorldToScreenPoint({-3, 0, 10}));
    EXPECT_GT(cam.WorldToScreenPoint({3, 0, 10}).x, 320.0f);
    EXPECT_GT(red.r, 200) << "ortho=" << ortho;
    EXPECT_LT(red.g + red.b, 40);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r + blue.g, 40);
    EXPECT_EQ(img.At({2, 2, 0}), glm::ivec3(0, 255, 0));  // the camera's clear colour
  }
}

// A lower render scale draws the world into a smaller picture stretched over the window:
// everything stays where it was, only coarser.
TEST_P(DesktopRenderTest, ALowerRenderScaleStillFillsTheWindowWithTheSameWorld) {
  Camera& cam = RedRightBlueLeft();
  for (float scale : {0.5f, 0.75f, 1.0f}) {
    Engine::Get().System<RenderSystem>().SetRenderScale(scale);
    test::FramePixels img = Capture("scaled");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    glm::ivec3 red = img.At(cam.WorldToScreenPoint({3, 0, 10}));
    glm::ivec3 blue = img.At(cam.WorldToScreenPoint({-3, 0, 10}));
    EXPECT_GT(red.r, 200) << scale;
    EXPECT_LT(red.g + red.b, 40) << scale;
    EXPECT_GT(blue.b, 200) << scale;
    EXPECT_EQ(img.At({2, 2, 0}), glm::ivec3(0, 255, 0)) << scale;
    EXPECT_EQ(img.At({637, 357, 0}), glm::ivec3(0, 255, 0)) << scale << ": the far corner too";
  }
}

TEST_P(DesktopRenderTest, ObjectsOfAModelShareOneDrawCallAndOverridesPaintThemWhole) {
  GameObject& camObject = GameObject::Create("Camera");
  camObject.transform().SetPosition({0, 0, -20});
  Camera& cam = camObject.AddComponent<Camera>();
  RenderSettings& look = GameObject::Create("Look").AddComponent<RenderSettings>();
  look.fog = false;
  Model other;
  other.parts.push_back(ModelPart{ModelShape::Sphere});
  other.Bake();
  for (int i = 0; i < 200; ++i) {
    MeshRenderer& r = Place({float(i % 20) - 10, float(i / 20) - 5, 5}, {1, 1, 1, 1});
    if (i % 2) r.SetModel(&other);
  }
  MeshRenderer& black = Place({0, 0, -10}, {1, 1, 1, 1});
  black.useColorOverride = true;
  black.colorOverride = {0, 0, 0, 1};
  test::FramePixels img = Capture("batched");
  EXPECT_EQ(Engine::Get().System<RenderSystem>().stats().drawCalls, 2);
  EXPECT_EQ(Engine::Get().System<RenderSystem>().stats().meshInstances, 201);
  EXPECT_EQ(img.At(cam.WorldToScreenPoint({0, 0, -10})), glm::ivec3(0, 0, 0));
}

TEST_P(DesktopRenderTest, AScreenshotIsSavedAtItsTimeAndTheGameQuits) {
  std::filesystem::remove(TempPng("auto"));
  GameObject::Create("Camera").AddComponent<Camera>();
  Engine::Get().Run(100);
  EXPECT_TRUE(Engine::Get().quitRequested());
  int w = 0, h = 0, comp = 0;
  ASSERT_TRUE(stbi_info(TempPng("auto").c_str(), &w, &h, &comp));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
}

TEST_P(DesktopRenderTest, SpritesFaceTheCameraAndParticlesShowTheirColour) {
  GameObject& camObject = GameObject::Create("Camera");
  camObject.transform().SetPosition({0, 6, -6});
  camObject.transform().SetEulerAngles({45, 0, 0});
  Camera& cam = camObject.AddComponent<Camera>();
  cam.backgroundColor = {0, 0, 0, 1};
  GameObject::Create("Look").AddComponent<RenderSettings>().fog = false;
  // A 2x2 sprite: red on the left column, blue on the right; row 0 is the top.
  Sprite sprite;
  sprite.width = sprite.height = 2;
  sprite.pixels = {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255};
  GameObject& flat = GameObject::Create("Figure");
  flat.transform().SetPosition({-2, 0, 0});
  SpriteRenderer& sr = flat.AddComponent<SpriteRenderer>();
  sr.sprite = &sprite;
  sr.size = 2;
  // A particle cloud that stands still at one point.
  GameObject& fx = GameObject::Create("Fx");
  fx.transform().SetPosition({2, 0, 0});
  ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
  ps.startSpeed = 0;
  ps.gravity = 0;
  ps.startLifetime = 5;
  ps.startSize = ps.endSize = 1.5f;
  ps.startColor = ps.endColor = {1, 1, 0, 1};
  test::FramePixels img = Capture("sprites");
  // A billboard spans camera-right: its left half (camera-left) is red, its right half blue.
  glm::vec3 right = camObject.transform().right();
  glm::ivec3 left = img.At(cam.WorldToScreenPoint(glm::vec3(-2, 0, 0) - right * 0.5f));
  glm::ivec3 rightHalf = img.At(cam.WorldToScreenPoint(glm::vec3(-2, 0, 0) + right * 0.5f));
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 60);
  EXPECT_GT(rightHalf.b, 200);
  EXPECT_LT(rightHalf.r, 60);
  glm::ivec3 spark = img.At(cam.WorldToScreenPoint({2, 0, 0}));
  EXPECT_GT(spark.r, 200);
  EXPECT_GT(spark.g, 200);
  EXPECT_LT(spark.b, 60);
  EXPECT_EQ(Engine::Get().System<RenderSystem>().stats().particles, ps.particleCount());
}

TEST_P(DesktopRenderTest, TurningThePhoneResizesTheWindow) {
  Screen::SetOrientation(Screen::kPortrait);
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_EQ(Screen::height(), 640);
  GameObject::Create("Camera").AddComponent<Camera>();
  test::FramePixels img = Capture("portrait");
  EXPECT_EQ(img.width, 360);
  EXPECT_EQ(img.height, 640);
  Screen::SetOrientation(Screen::kLandscapeLeft);
  img = Capture("landscape");
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 360);
}

TEST_P(DesktopRenderTest, TheSunCastsShadowsOnTheGroundBelowThings) {
  GameObject& camObject = GameObject::Create("Camera");
  camObject.transform().SetPosition({0, 10, -10});
  camObject.transform().SetEulerAngles({45, 0, 0});
  Camera& cam = camObject.AddComponent<Camera>();
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({55, -60, 0});
  sun.AddComponent<Light>().color = {1, 1, 1, 1};
  RenderSettings& look = GameObject::Create("Look").AddComponent<RenderSettings>();
  look.fog = false;
  look.shadowStrength = 0.8f;
  // The ground is a model of its own, so its group has no shadow casters at all.
  Model slabModel = box;
  MeshRenderer& ground = Place({0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1});
  ground.transform().SetLocalScale({30, 1, 30});
  ground.castShadow = false;
  // A slab floating at y = 3: its shadow falls straight below it, where the camera sees the
  // ground past the slab's near edge.
  MeshRenderer& slab = Place({0, 3, 0}, {1, 1, 1, 1});
  slab.SetModel(&slabModel);
  slab.transform().SetLocalScale({2, 0.2f, 2});
  slab.castShadow = true;
  // Blended quads drawn after the world must not disturb the next frame's shadows.
  GameObject& fx = GameObject::Create("Fx");
  fx.transform().SetPosition({-5, 0, 5});
  fx.AddComponent<ParticleSystem>().loop = true;
  for (bool map : {true, false}) {
    look.shadowMap = map;
    test::FramePixels img = Capture(map ? "shadowmap" : "blobs");
    glm::vec3 d = sun.transform().forward();
    glm::vec3 spot = glm::vec3(0, 3, 0) + d * (3.0f / -d.y);
    glm::ivec3 under = img.At(cam.WorldToScreenPoint(spot));
    glm::ivec3 open = img.At(cam.WorldToScreenPoint({4, 0, 0}));
    if (map) {
      EXPECT_TRUE(Engine::Get().System<RenderSystem>().stats().shadowMapped);
      EXPECT_LT(under.r, open.r - 60) << "under " << under.r << " open " << open.r;
    } else {
      // A blob lies under the slab itself, so the ground below stays lit.
      EXPECT_FALSE(Engine::Get().System<RenderSystem>().stats().shadowMapped);
      EXPECT_NEAR(under.r, open.r, 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, DesktopRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "GlCore3"; });

}  // namespace
}  // namespace lc

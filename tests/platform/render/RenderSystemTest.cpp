#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace lc {
namespace {

class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }
};

TEST_F(RenderSystemTest, GroupsVisibleRenderersByModelAndCullsTheRest) {
  GameObject& camObject = GameObject::Create("Camera");
  camObject.transform().SetPosition({0, 5, -10});
  camObject.transform().SetEulerAngles({20, 0, 0});
  Camera& cam = camObject.AddComponent<Camera>();
  const char* models[] = {"TreePine", "Stone", "Car"};
  int visible = 0;
  for (int i = 0; i < 300; ++i) {
    GameObject& o = GameObject::Create("Thing");
    // Every fourth object stands behind the camera.
    bool behind = i % 4 == 0;
    o.transform().SetPosition({float(i % 10) - 5.0f, 0, behind ? -30.0f : float(i / 10)});
    o.AddComponent<MeshRenderer>().model = models[i % 3];
    if (!behind) visible++;
  }
  // A renderer with a colour override and one switched off.
  GameObject& black = GameObject::Create("Black");
  black.transform().SetPosition({0, 0, 3});
  MeshRenderer& blackRenderer = black.AddComponent<MeshRenderer>();
  blackRenderer.model = "Car";
  blackRenderer.useColorOverride = true;
  GameObject& off = GameObject::Create("Off");
  off.AddComponent<MeshRenderer>().model = "Stone";
  off.SetActive(false);

  RenderSystem& rs = Engine::Get().System<RenderSystem>();
  rs.CollectBatches(cam);
  ASSERT_EQ(rs.batches().size(), 3u);
  size_t total = 0;
  int overridden = 0;
  for (const MeshBatch* b : rs.batches()) {
    total += b->instances.size();
    for (const MeshInstance& inst : b->instances) {
      EXPECT_EQ(b->model, Model::Find(b->model->name()));
      if (inst.colorOverride.a > 0) overridden++;
    }
  }
  EXPECT_EQ(total, size_t(visible + 1));
  EXPECT_EQ(overridden, 1);
  EXPECT_EQ(rs.stats().culled, 300 - visible);
  EXPECT_EQ(rs.stats().shadows, visible + 1);

  // Collecting again reuses the groups rather than adding to them.
  rs.CollectBatches(cam);
  total = 0;
  for (const MeshBatch* b : rs.batches()) total += b->instances.size();
  EXPECT_EQ(total, size_t(visible + 1));
}

TEST_F(RenderSystemTest, TheDemoSceneLoadsHeadlessWithACameraAndPlayingEffects) {
  LogCapture log;
  bool loaded = false;
  SceneManager::Get().LoadSceneAsync("RenderDemo", [&](bool ok, Scene*, const std::string& error) {
    EXPECT_TRUE(ok) << error;
    loaded = ok;
  });
  Engine::Get().Frame(1 / 60.f);
  ASSERT_TRUE(loaded);
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::main()->gameObject().CompareTag("MainCamera"));
  std::vector<ParticleSystem*> effects;
  World::Get().FindObjectsOfType(effects);
  ASSERT_FALSE(effects.empty());
  for (ParticleSystem* ps : effects) EXPECT_TRUE(ps->isPlaying());
  RenderSystem& rs = Engine::Get().System<RenderSystem>();
  rs.CollectBatches(*Camera::main());
  EXPECT_GE(rs.batches().size(), 8u);
  EXPECT_GT(rs.stats().meshInstances, 100);
}

// The render-scale chooser: slow seconds step the world's scale down to its floor; seconds with
// room try a tenth up, and a scale that failed waits longer after each failure before it is
// tried again; loading and the settling after it count for nothing; each choice is kept for
// the next start in its own file.
TEST_F(RenderSystemTest, TheRenderScaleFollowsTheFrameRateWithinItsFloorAndIsKept) {
  namespace fs = std::filesystem;
  const std::string path = (fs::temp_directory_path() / "lanecat-render-scale.json").string();
  fs::remove(path);
  const int w = Screen::width(), h = Screen::height();
  Screen::SetSize(1920, 1080);
  RenderSystem& render = Engine::Get().System<RenderSystem>();
  render.AutoRenderScale(path);
  auto second = [&](float fps, float work) {
    for (int i = 0; i < int(fps); ++i) render.ObserveFrame(1.0f / fps, work);
  };
  auto seconds = [&](int n, float fps, float work) {
    for (int i = 0; i < n; ++i) second(fps, work);
  };
  // The start, and a scene loading: one long frame, then slow ones while things settle.
  seconds(2, 40, 0.025f);
  render.ObserveFrame(0.5f, 0.5f);
  seconds(2, 40, 0.025f);
  EXPECT_FLOAT_EQ(render.renderScale(), 1.0f);
  second(40, 0.025f);
  EXPECT_NEAR(render.renderScale(), 0.9f, 1e-5);
  seconds(10, 40, 0.025f);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5) << "the floor at 1080 rows";
  EXPECT_NEAR(RenderSystem::RenderScaleFloor(1280, 720), 0.5f, 1e-5) << "360 rows at the least";
  EXPECT_NEAR(RenderSystem::RenderScaleFloor(720, 1280), 0.5f, 1e-5) << "of the short side";
  // Room to spare: a tenth up (0.45 has not failed yet), then no room: it stays.
  second(60, 0.005f);
  EXPECT_NEAR(render.renderScale(), 0.45f, 1e-5);
  second(60, 0.013f);
  EXPECT_NEAR(render.renderScale(), 0.45f, 1e-5);
  // 0.45 fails: it is tried again three seconds later; failing again, thirty.
  second(40, 0.025f);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5);
  seconds(2, 60, 0.005f);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5);
  second(60, 0.005f);
  EXPECT_NEAR(render.renderScale(), 0.45f, 1e-5);
  second(40, 0.025f);
  seconds(29, 60, 0.005f);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5);
  second(60, 0.005f);
  EXPECT_NEAR(render.renderScale(), 0.45f, 1e-5);

  RenderSystem fresh;
  fresh.AutoRenderScale(path);
  EXPECT_NEAR(fresh.renderScale(), 0.45f, 1e-5) << "the last choice is where the next start begins";
  fresh.SetRenderScale(0.8f);
  for (int i = 0; i < 3; ++i)
    for (int f = 0; f < 40; ++f) fresh.ObserveFrame(1.0f / 40, 0.025f);
  EXPECT_FLOAT_EQ(fresh.renderScale(), 0.8f) << "a fixed scale is not chosen over";
  Screen::SetSize(w, h);
  fs::remove(path);
}

}  // namespace
}  // namespace lc

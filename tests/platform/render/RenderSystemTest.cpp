#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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

// Plays `seconds` of frames whose work follows `cost` (seconds of work at a render scale),
// paced to 60 a second; returns the lowest scale drawn at and counts frames per scale.
template <class Cost>
float Play(RenderSystem& render, float seconds, Cost cost, std::map<int, int>* frames = nullptr) {
  float lowest = 1, played = 0;
  while (played < seconds) {
    const float scale = render.renderScale(), work = cost(scale);
    const float wall = std::max(work, 1.0f / 60);
    render.ObserveFrame(wall, work);
    played += wall;
    lowest = std::min(lowest, scale);
    if (frames) ++(*frames)[int(std::lround(scale * 20))];
  }
  return lowest;
}

// The render-scale chooser lowers the scale only as far as lowering buys time: with a cost
// that shrinks with the pixels it goes down to the first tenth that fits; where the present,
// the stretch and the interface cost the same at every scale it comes straight back and never
// settles below a scale that was as fast; it stops at its floor; loading and the settling
// after it count for nothing; each choice is kept for the next start in its own file.
TEST_F(RenderSystemTest, TheRenderScaleGoesDownOnlyAsFarAsItBuysTimeAndIsKept) {
  namespace fs = std::filesystem;
  const std::string path = (fs::temp_directory_path() / "lanecat-render-scale.json").string();
  fs::remove(path);
  const int w = Screen::width(), h = Screen::height();
  Screen::SetSize(1920, 1080);
  EXPECT_NEAR(RenderSystem::RenderScaleFloor(1920, 1080), 0.35f, 1e-5) << "the floor at 1080 rows";
  EXPECT_NEAR(RenderSystem::RenderScaleFloor(1280, 720), 0.5f, 1e-5) << "360 rows at the least";
  EXPECT_NEAR(RenderSystem::RenderScaleFloor(720, 1280), 0.5f, 1e-5) << "of the short side";
  RenderSystem& render = Engine::Get().System<RenderSystem>();

  // 6 ms that stay, 14 ms that follow the pixels: 0.8 is the first tenth that fits 60 a second.
  auto pixels = [](float s) { return 0.006f + 0.014f * s * s; };
  render.AutoRenderScale(path);
  // The start, and a scene loading: one long frame, then slow ones while things settle.
  Play(render, 1.9f, [](float) { return 0.03f; });
  render.ObserveFrame(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(Play(render, 1.9f, [](float) { return 0.03f; }), 1.0f);
  Play(render, 4, pixels);
  EXPECT_NEAR(render.renderScale(), 0.8f, 1e-5);
  EXPECT_NEAR(Play(render, 60, pixels), 0.8f, 1e-5) << "0.9 is tried again, never anything lower";
  EXPECT_NEAR(render.renderScale(), 0.8f, 1e-5);

  // What is left costs the same at every scale, a lowered picture's stretch a little more:
  // one second at 0.9 shows it, and back at 1 the chooser stays, trying 0.9 again only rarely.
  auto fixed = [](float s) { return s < 1 ? 0.0195f : 0.019f; };
  render.SetRenderScale(1);
  fs::remove(path);  // a start with nothing kept
  render.AutoRenderScale(path);
  std::map<int, int> frames;
  EXPECT_NEAR(Play(render, 2 + 62, fixed, &frames), 0.9f, 1e-5);
  EXPECT_FLOAT_EQ(render.renderScale(), 1.0f);
  EXPECT_LE(float(frames[18]) * 0.0195f, 2.6f)
      << "two trials of 0.9 in a minute at the most, a second and a quarter each";
  EXPECT_EQ(frames.size(), 2u);

  // The pixels cost more than a frame has at every scale: down to the floor, where it stays.
  auto heavy = [](float s) { return 0.012f + 0.05f * s * s; };
  render.SetRenderScale(1);
  fs::remove(path);  // a start with nothing kept
  render.AutoRenderScale(path);
  Play(render, 2 + 12, heavy);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5);
  EXPECT_NEAR(Play(render, 20, heavy), 0.35f, 1e-5);
  EXPECT_NEAR(render.renderScale(), 0.35f, 1e-5);

  RenderSystem fresh;
  fresh.AutoRenderScale(path);
  EXPECT_NEAR(fresh.renderScale(), 0.35f, 1e-5) << "the last choice is where the next start begins";
  fresh.SetRenderScale(0.8f);
  Play(fresh, 5, heavy);
  EXPECT_FLOAT_EQ(fresh.renderScale(), 0.8f) << "a fixed scale is not chosen over";
  Screen::SetSize(w, h);
  fs::remove(path);
}

}  // namespace
}  // namespace lc

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/tasks/IdleWork.h"

namespace lc::test {
namespace {

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }

  // A 20 x 20 m floor with a 12 m wall across its middle (x -6..6 at z = 0).
  NavMeshSurface& Yard(glm::vec3 at = {0, 0, 0}) {
    GameObject& yard = GameObject::Create("yard");
    yard.SetActive(false);  // the mesh is built from the tree when it is first enabled
    yard.transform().SetPosition(at);
    auto& s = yard.AddComponent<NavMeshSurface>();
    s.walkable = {{{0, -0.5f, 0}, {20, 1, 20}}};
    GameObject& wall = GameObject::Create("wall", &yard);
    wall.transform().SetLocalPosition({0, 1, 0});
    wall.AddComponent<NavMeshObstacle>().size = {12, 2, 1};
    yard.SetActive(true);
    EXPECT_NE(s.navMesh(), nullptr);
    return s;
  }

  NavMeshAgent& Dog(glm::vec3 at, float speed = 3) {
    GameObject& dog = GameObject::Create("dog");
    dog.transform().SetPosition(at);
    auto& a = dog.AddComponent<NavMeshAgent>();
    a.speed = speed;
    a.angularSpeed = 360;
    return a;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1 / 60.0f);
  }
};

TEST_F(Navigation, AnAgentWalksAroundAnObstacleToItsDestinationAtItsSpeed) {
  Yard();
  NavMeshAgent& dog = Dog({0, 0, -5}, 3);
  ASSERT_TRUE(dog.isOnNavMesh());
  ASSERT_TRUE(dog.SetDestination({0, 0, 5}));
  float planned = dog.remainingDistance();
  EXPECT_GT(planned, 15.0f);  // straight would be 10 m; around an end of the wall ~16.4 m

  int frames = 0;
  float walked = 0;
  glm::vec3 prev = dog.transform().position();
  while (dog.hasPath() && frames < 1000) {
    Frames(1);
    ++frames;
    glm::vec3 p = dog.transform().position();
    walked += glm::length(p - prev);
    prev = p;
    // Never through the wall, and its radius kept clear of it.
    EXPECT_FALSE(std::fabs(p.x) < 6.3f && std::fabs(p.z) < 0.8f) << p.x << " " << p.z;
    // At most `speed` per frame (corners make it a little less).
    EXPECT_LE(glm::length(dog.velocity()), 3.0f + 1e-3f);
  }
  glm::vec3 end = dog.transform().position();
  EXPECT_NEAR(end.x, 0, 0.05f);
  EXPECT_NEAR(end.z, 5, 0.05f);
  EXPECT_NEAR(end.y, 0, 0.15f);  // on the floor's top
  EXPECT_NEAR(walked, planned, 0.3f);
  EXPECT_NEAR(frames / 60.0f, planned / 3.0f, 0.1f);  // at its speed
}

TEST_F(Navigation, AnAgentOffTheMeshReportsItAndStandsStill) {
  Yard();
  NavMeshAgent& far = Dog({50, 0, 50});
  EXPECT_FALSE(far.isOnNavMesh());
  EXPECT_FALSE(far.SetDestination({0, 0, 5}));
  Frames(10);
  EXPECT_EQ(far.transform().position(), glm::vec3(50, 0, 50));

  NavMeshAgent& high = Dog({0, 6, -5});  // above the yard, too far to stand on it
  EXPECT_FALSE(high.isOnNavMesh());
  // Moved onto the mesh by code, it is on it again.
  high.transform().SetPosition({0, 0.3f, -5});
  EXPECT_TRUE(high.isOnNavMesh());
  EXPECT_NEAR(high.transform().position().y, 0, 0.15f);  // snapped to the floor
  // Inside the obstacle is off the mesh too.
  EXPECT_FALSE(Dog({0, 0, 0}).isOnNavMesh());
}

TEST_F(Navigation, StopResumeSpeedTurningAndPausedTime) {
  Yard();
  NavMeshAgent& dog = Dog({-8, 0, -5}, 2);
  dog.angularSpeed = 90;
  ASSERT_TRUE(dog.SetDestination({8, 0, -5}));  // straight along +X; the dog faces +Z
  Frames(30);
  // Half a second: 1 m walked, 45 degrees turned toward +X.
  EXPECT_NEAR(dog.transform().position().x, -7, 0.02f);
  EXPECT_NEAR(dog.transform().eulerAngles().y, 45, 0.5f);

  dog.Stop();
  Frames(30);
  EXPECT_NEAR(dog.transform().position().x, -7, 0.02f);
  dog.Resume();
  Time::Get().timeScale = 0;
  Frames(30);
  EXPECT_NEAR(dog.transform().position().x, -7, 0.02f);
  Time::Get().timeScale = 1;
  Frames(60);
  EXPECT_NEAR(dog.transform().position().x, -5, 0.02f);
  EXPECT_NEAR(dog.transform().eulerAngles().y, 90, 0.01f);
}

// Floor of a zone is shut to agents until their copy opens it: the same yard laid twice with a
// strip beyond its far edge, open on one copy only.
TEST_F(Navigation, AZoneIsWalkedOnlyWhereItsCopyOpensIt) {
  auto yard = [&](glm::vec3 at) -> NavMeshSurface& {
    GameObject& o = GameObject::Create("yard");
    o.SetActive(false);
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<NavMeshSurface>();
    s.walkable = {{{0, -0.5f, 0}, {20, 1, 20}}, {{0, -0.5f, 13}, {20, 1, 6}, 1}};
    o.SetActive(true);
    EXPECT_NE(s.navMesh(), nullptr);
    return s;
  };
  NavMeshSurface& shut = yard({0, 0, 0});
  NavMeshSurface& open = yard({100, 0, 0});
  EXPECT_FALSE(shut.ZoneOpen(1));
  open.SetZoneOpen(1, true);
  EXPECT_TRUE(open.ZoneOpen(1));
  for (float x0 : {0.0f, 100.0f}) {
    SCOPED_TRACE(x0);
    NavMeshAgent& dog = Dog({x0, 0, 0}, 5);
    ASSERT_TRUE(dog.SetDestination({x0, 0, 14}));
    EXPECT_EQ(dog.surface(), x0 == 0 ? &shut : &open);
    Frames(240);
    const float z = dog.transform().position().z;
    if (x0 == 0) {
      EXPECT_LT(z, 10.0f) << "it stopped at the edge of its own floor";
      EXPECT_GT(z, 9.0f);
      EXPECT_LT(dog.pathEnd().z, 10.0f);
    } else {
      EXPECT_NEAR(z, 14, 0.05f) << "it walked out onto the open strip";
    }
  }
  // Closed again, the strip is off the mesh for an agent placed there.
  open.SetZoneOpen(1, false);
  EXPECT_FALSE(Dog({100, 0, 14}).isOnNavMesh());
}

TEST_F(Navigation, ATemplateMeshIsBuiltAtFirstUseAndUsedWhereverItsAreaIsLaid) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("lanecat-nav-test-" + std::to_string(::getpid()));
  fs::create_directories(root / "Templates");
  fs::create_directories(root / "Settings");
  fs::copy_file(fs::path(LANECAT_ASSET_DIR) / "Settings/Layers.json", root / "Settings/Layers.json",
                fs::copy_options::overwrite_existing);
  std::ofstream(root / "Templates/Kennel.json") << R"({
    "name": "Kennel", "components": [
      {"type": "NavMeshSurface", "walkableLayers": ["Ground"], "obstacleLayers": ["Block"]}],
    "children": [
      {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 10],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Shed", "layer": "Block", "position": [0, 1, 10],
       "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]},
      {"name": "Kennel", "template": "Doghouse", "position": [-5, 0, 16]}
    ]})";
  std::ofstream(root / "Templates/Yard.json") << R"({
    "name": "Yard", "components": [
      {"type": "NavMeshSurface", "walkable": [{"center": [0, -0.5, 0], "size": [10, 1, 10]}]}]})";
  std::ofstream(root / "Templates/Doghouse.json") << R"({
    "name": "Doghouse", "components": [{"type": "NavMeshObstacle", "center": [0, 1, 0],
                                        "size": [2, 2, 2]}]})";
  Engine::Get().Shutdown();
  std::string err;
  EngineConfig config;
  config.assetRoot = root.string();
  ASSERT_TRUE(Engine::Get().Init(nullptr, config, err)) << err;

  auto* t = AssetStore::Get().Find<ObjectTemplate>("Templates", "Kennel");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->attachments.count("navmesh"), 1u);
  EXPECT_FALSE(NavMesh::IsBuilt("Kennel"));  // loading alone builds nothing
  auto mesh = NavMesh::Find("Kennel");
  EXPECT_TRUE(NavMesh::IsBuilt("Kennel"));
  glm::vec3 out;
  // The rest are built on a worker, and the game then finds them ready.
  ASSERT_NE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Yard"), nullptr);
  EXPECT_FALSE(NavMesh::IsBuilt("Yard"));
  NavMesh::BuildAllInBackground();
  NavMesh::WaitForBackgroundBuild();
  EXPECT_TRUE(NavMesh::IsBuilt("Yard"));
  auto yard = NavMesh::Find("Yard");
  ASSERT_NE(yard, nullptr);
  EXPECT_TRUE(yard->Nearest({2, 0, 2}, {0.2f, 1, 0.2f}, out));
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->Nearest({-5, 0, 16}, {0.2f, 1, 0.2f}, out));  // the nested doghouse's hole
  EXPECT_TRUE(mesh->Nearest({5, 0, 16}, {0.2f, 1, 0.2f}, out));

  // Two copies laid along the stream share the mesh, each at its own place.
  GameObject& a = t->Instantiate();
  GameObject& b = t->Instantiate();
  b.transform().SetPosition({0, 0, 100});
  EXPECT_EQ(a.GetComponent<NavMeshSurface>()->navMesh(), mesh);
  EXPECT_EQ(b.GetComponent<NavMeshSurface>()->navMesh(), mesh);
  for (float z0 : {0.0f, 100.0f}) {
    SCOPED_TRACE(z0);
    NavMeshAgent& dog = Dog({0, 0, z0 + 5}, 5);
    ASSERT_TRUE(dog.SetDestination({0, 0, z0 + 15}));
    EXPECT_GT(dog.remainingDistance(), 12.0f);  // around the shed
    Frames(300);
    EXPECT_NEAR(dog.transform().position().z, z0 + 15, 0.05f);
  }
  Engine::Get().Shutdown();
  fs::remove_all(root);
  ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
}

// The background build (a worker's, or between frames a few of Recast's steps at a time where
// there are no threads) makes the mesh a build at once makes; a Find in the middle of it
// finishes it.
TEST_F(Navigation, AMeshBuiltInTheBackgroundIsTheMeshBuiltAtOnce) {
  namespace fs = std::filesystem;
  // A game of no templates of its own: the background has only this test's meshes to build.
  fs::path root = fs::temp_directory_path() / ("lanecat-nav-bg-" + std::to_string(::getpid()));
  fs::create_directories(root / "Settings");
  fs::copy_file(fs::path(LANECAT_ASSET_DIR) / "Settings/Layers.json", root / "Settings/Layers.json",
                fs::copy_options::overwrite_existing);
  Engine::Get().Shutdown();
  std::string err;
  EngineConfig config;
  config.assetRoot = root.string();
  ASSERT_TRUE(Engine::Get().Init(nullptr, config, err)) << err;

  const std::vector<NavBox> floor = {{{0, -0.5f, 0}, {10, 0.5f, 10}}};
  const std::vector<NavBox> walls = {{{0, 1, 0}, {6, 1, 0.5f}},
                                     {{4, 1, 5}, {1, 1, 1}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0))}};
  const NavBuildSettings settings;
  auto whole = NavMesh::Build(floor, walls, settings, err);
  ASSERT_NE(whole, nullptr) << err;
  auto first = NavMesh::RegisterLazy("First", floor, walls, settings, "first");
  auto second = NavMesh::RegisterLazy("Second", floor, walls, settings, "second");
  NavMesh::BuildAllInBackground();
#if defined(__EMSCRIPTEN__)
  int slices = 0;
  while (!NavMesh::IsBuilt("First")) {
    IdleWork::RunFor(1e-9);
    ++slices;
  }
  EXPECT_GT(slices, 4);  // a slice is a step, not the whole build
  IdleWork::RunFor(1e-9);
  EXPECT_FALSE(NavMesh::IsBuilt("Second"));
#endif
  for (const char* key : {"Second", "First"}) {
    SCOPED_TRACE(key);
    auto mesh = NavMesh::Find(key);  // the second one finished here, in the browser
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->polygonCount(), whole->polygonCount());
    EXPECT_EQ(mesh->boundsMin(), whole->boundsMin());
    EXPECT_EQ(mesh->boundsMax(), whole->boundsMax());
    for (float x = -9.5f; x < 10; x += 0.75f)
      for (float z = -9.5f; z < 10; z += 0.75f) {
        glm::vec3 a(0), b(0);
        const bool onA = mesh->Nearest({x, 0, z}, {0.3f, 1, 0.3f}, a);
        ASSERT_EQ(onA, whole->Nearest({x, 0, z}, {0.3f, 1, 0.3f}, b)) << x << "," << z;
        EXPECT_EQ(a, b) << x << "," << z;
      }
  }
  NavMesh::WaitForBackgroundBuild();
  first.reset();
  second.reset();
  Engine::Get().Shutdown();
  fs::remove_all(root);
  ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
}

}  // namespace
}  // namespace lc::test

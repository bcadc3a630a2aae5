#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"

namespace lc::test {
namespace {

using Dynamics = PhysicsFixture;

TEST_F(Dynamics, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // dv along X from (10, 0, 0) on 2 kg over one 0.02 s step
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& o = Ball("ball", {static_cast<float>(c.mode) * 5, 10, 0}, 0.5f);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 2;
    rb.useGravity = false;
    Steps(1);
    rb.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f);
    Steps(1);  // a force lasts one step; the others were one-off anyway
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f);
    GameObject::Destroy(o);
  }
}

TEST_F(Dynamics, GravityPullsDynamicBodiesOnly) {
  GameObject& falling = Ball("falling", {0, 10, 0}, 0.5f);
  auto& f = falling.AddComponent<Rigidbody>();
  GameObject& floating = Ball("floating", {5, 10, 0}, 0.5f);
  floating.AddComponent<Rigidbody>().useGravity = false;
  GameObject& kinematic = Ball("kinematic", {10, 10, 0}, 0.5f);
  auto& k = kinematic.AddComponent<Rigidbody>();
  k.isKinematic = true;
  GameObject& heavy = Ball("heavy", {15, 100, 0}, 0.5f);
  auto& h = heavy.AddComponent<Rigidbody>();
  h.gravityScale = 3;
  Steps(50);  // 1 s
  EXPECT_NEAR(f.velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(h.velocity().y, -3 * 9.81f, 3e-3f);
  EXPECT_NEAR(falling.transform().position().y, 10 - 0.5f * 9.81f, 0.1f);
  EXPECT_EQ(floating.transform().position(), glm::vec3(5, 10, 0));

  // Forces and velocities do not move a kinematic body; code does.
  k.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  k.AddForce({0, 100, 0});
  k.SetVelocity({3, 0, 0});
  Steps(10);
  EXPECT_EQ(kinematic.transform().position(), glm::vec3(10, 10, 0));
  kinematic.transform().SetPosition({10, 12, 0});
  Steps(1);
  EXPECT_EQ(kinematic.transform().position(), glm::vec3(10, 12, 0));

  // Made kinematic from code: it stops at once; made dynamic again: it falls.
  f.SetVelocity({0, 0, 0});
  f.isKinematic = true;
  glm::vec3 held = falling.transform().position();
  Steps(10);
  EXPECT_EQ(falling.transform().position(), held);
  f.isKinematic = false;
  Steps(10);
  EXPECT_LT(falling.transform().position().y, held.y);

  // A scale set from code takes effect at the next step, and back to the world's plain pull.
  h.SetVelocity({0, 0, 0});
  h.gravityScale = 1;
  Steps(50);
  EXPECT_NEAR(h.velocity().y, -9.81f, 1e-3f);
}

TEST_F(Dynamics, AKinematicBodyPushesADynamicOne) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& pusher = Box("pusher", {-2, 1, 0}, {1, 2, 4});
  pusher.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>();
  for (int i = 0; i < 100; ++i) {
    pusher.transform().Translate({0.05f, 0, 0}, true);  // 2.5 m/s by transform
    Steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 2.5f);
}

// A pile of falling bodies. With `stir`, volumes far from the pile come, go and move the whole
// time: the broadphase then lists the pile's pairs in another order and drops stale ones at
// other times, which must change nothing in the pile.
std::vector<glm::vec3> RunScene(bool stir = false) {
  std::string err;
  Engine::Get().Init(nullptr, {}, err);
  GameObject::Create("ground").AddComponent<BoxCollider>().size = {30, 1, 30};
  std::vector<GameObject*> far;
  if (stir)
    for (int i = 0; i < 40; ++i) {
      GameObject& o = GameObject::Create("far" + std::to_string(i));
      o.transform().SetPosition({100 + (i % 8) * 0.7f, 0, (i / 8) * 0.7f});
      auto& c = o.AddComponent<BoxCollider>();
      c.size = {1, 1, 1};
      c.isTrigger = i % 3 != 0;
      far.push_back(&o);
    }
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = GameObject::Create("b" + std::to_string(i));
    o.transform().SetPosition({(i % 4) * 0.6f - 1, 2 + i * 0.9f, (i / 4) * 0.3f});
    o.transform().SetEulerAngles({i * 7.0f, i * 13.0f, 0});
    if (i % 2) {
      o.AddComponent<BoxCollider>().size = {0.6f, 0.4f, 0.8f};
    } else {
      o.AddComponent<SphereCollider>().radius = 0.35f;
    }
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 1 + i * 0.1f;
    bodies.push_back(&o);
  }
  for (int f = 0; f < 240; ++f) {
    for (size_t i = 0; i < far.size(); ++i) {
      if ((f + i) % 7 == 0) far[i]->SetActive(!far[i]->activeSelf());
      far[i]->transform().Translate({0.1f * static_cast<float>((f / 20 + i) % 3) - 0.1f, 0, 0});
    }
    if (f == 30) bodies[3]->GetComponent<Rigidbody>()->AddForce({50, 0, 0}, ForceMode::Impulse);
    Engine::Get().Frame(1 / 60.0f);
  }
  std::vector<glm::vec3> out;
  for (GameObject* o : bodies) {
    out.push_back(o->transform().position());
    out.push_back(o->transform().eulerAngles());
  }
  Engine::Get().Shutdown();
  return out;
}

TEST(PhysicsDeterminism, IdenticalRunsGiveBitIdenticalPoses) {
  std::vector<glm::vec3> a = RunScene();
  std::vector<glm::vec3> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)), 0);
  // The scene really moved: bodies fell and piled up.
  EXPECT_LT(a[2 * 11].y, 2 + 11 * 0.9f - 1);
}

TEST(PhysicsDeterminism, APileSettlesTheSameWhateverElseTheWorldHolds) {
  std::vector<glm::vec3> plain = RunScene();
  std::vector<glm::vec3> stirred = RunScene(true);
  ASSERT_EQ(plain.size(), stirred.size());
  EXPECT_EQ(std::memcmp(plain.data(), stirred.data(), plain.size() * sizeof(glm::vec3)), 0);
}

TEST_F(Dynamics, ABodyTakingTheRecordOfARemovedOneStartsFresh) {
  Box("floor", {0, -0.5f, 0}, {40, 1, 40});
  // A heavy kinematic body with a wide part, taken out of the world.
  GameObject& old = Box("old", {0, 5, 0}, {6, 1, 6});
  auto& o = old.AddComponent<Rigidbody>();
  o.isKinematic = true;
  o.mass = 50;
  Steps(2);
  old.SetActive(false);
  Steps(1);
  // The next body is small and dynamic; it must fall, land on the floor and stop there, with
  // nothing of the old body's shape, settings or pose.
  GameObject& ball = Ball("ball", {10, 3, 0}, 0.5f);
  auto& b = ball.AddComponent<Rigidbody>();
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball.transform().position().x, 10, 1e-3f);
  EXPECT_NEAR(b.velocity().y, 0, 0.05f);
  // The old body comes back as it was.
  old.SetActive(true);
  Steps(10);
  EXPECT_EQ(old.transform().position(), glm::vec3(0, 5, 0));
}

}  // namespace
// A body asleep on the ground is not woken by one that lay beside it and was carried away, nor
// by a solid of a layer none of its parts meets passing through it.
TEST_F(Dynamics, ARestingBodyStaysAsleepWhenNothingThatCouldMoveItIsNear) {
  PhysicsSystem& physics = PhysicsSystem::Get();
  // Many pairs elsewhere: the broadphase then takes many steps to drop one that came apart.
  for (int i = 0; i < 60; ++i)
    Box("crowd", {50 + (i % 10) * 0.5f, 0, (i / 10) * 0.5f}, {1, 1, 1}, true);
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& item = Box("item", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, false, "ItemBody");
  item.AddComponent<Rigidbody>();
  GameObject& neighbour = Box("neighbour", {0.6f, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  neighbour.AddComponent<Rigidbody>();
  Steps(60);
  ASSERT_EQ(physics.restingBodies(), 2);
  const glm::vec3 rest = item.transform().position();

  neighbour.transform().SetPosition({8, 0.25f, 0});
  for (int i = 0; i < 5; ++i) {
    Steps(1);
    EXPECT_EQ(physics.restingBodies(), 1) << "step " << i;
  }

  Steps(20);
  ASSERT_EQ(physics.restingBodies(), 2);
  GameObject& barrier = Box("barrier", {0, 1, -3}, {10, 4, 0.5f}, false, "CatWall");
  for (int i = 0; i < 30; ++i) {
    barrier.transform().Translate({0, 0, 0.2f});
    Steps(1);
    ASSERT_EQ(physics.restingBodies(), 2) << "woken as the barrier passed, step " << i;
  }
  EXPECT_EQ(item.transform().position(), rest);
}

// A body the steps leave exactly where it was sleeps, and whatever would have moved it wakes it.
TEST_F(Dynamics, ABodyAtRestSleepsUntilSomethingWouldMoveIt) {
  struct Case {
    const char* name;
    void (*disturb)(GameObject& item, GameObject& floor, GameObject& pusher);
    void (*step)(GameObject& pusher);  // per step while disturbed
  };
  const Case cases[] = {
      {"floor goes", [](GameObject&, GameObject& floor, GameObject&) { floor.SetActive(false); },
       nullptr},
      {"solid pushes in", [](GameObject&, GameObject&, GameObject&) {},
       [](GameObject& pusher) { pusher.transform().Translate({0.05f, 0, 0}); }},
      {"speed set",
       [](GameObject& item, GameObject&, GameObject&) {
         item.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
       },
       nullptr},
      {"impulse",
       [](GameObject& item, GameObject&, GameObject&) {
         item.GetComponent<Rigidbody>()->AddForce({0, 1, 0}, ForceMode::Impulse);
       },
       nullptr},
      {"placed by code",
       [](GameObject& item, GameObject&, GameObject&) {
         item.transform().SetPosition({0, 3, 0});
       },
       nullptr},
  };
  PhysicsSystem& physics = PhysicsSystem::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& pusher = Box("pusher", {-1.5f, 0.5f, 0}, {1, 1, 1});
    GameObject& item = Box("item", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    item.AddComponent<Rigidbody>().mass = 0.3f;
    Steps(60);
    ASSERT_EQ(physics.restingBodies(), 1);
    const glm::vec3 rest = item.transform().position();
    EXPECT_NEAR(rest.y, 0.25f, 0.02f);
    Steps(20);
    EXPECT_EQ(item.transform().position(), rest);

    c.disturb(item, floor, pusher);
    for (int i = 0; i < 20; ++i) {
      if (c.step) c.step(pusher);
      Steps(1);
    }
    const glm::vec3 now = item.transform().position();
    EXPECT_NE(now, rest);
    if (std::strcmp(c.name, "floor goes") == 0) {
      EXPECT_LT(now.y, 0);
    } else if (std::strcmp(c.name, "solid pushes in") == 0) {
      EXPECT_GT(now.x, rest.x + 0.08f);  // pushed, as far as when awake
    }
    GameObject::Destroy(item);
    GameObject::Destroy(pusher);
    GameObject::Destroy(floor);
    Steps(1);
  }
}

}  // namespace lc::test

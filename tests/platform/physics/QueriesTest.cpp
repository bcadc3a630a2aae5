#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace lc::test {
namespace {

class Queries : public PhysicsFixture {
 protected:
  std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
  }
  uint32_t Mask(std::initializer_list<const char*> names) {
    std::vector<std::string> v(names.begin(), names.end());
    return Layers::GetMask(v);
  }
};

using Strings = std::vector<std::string>;

// Hits at the same distance come in the order their volumes entered the world, which is the
// order they were switched on: a volume switched off and on again before it ever entered (a
// pooled copy made ahead of a run, then handed out) takes its latest turn, not its first.
TEST_F(Queries, TiesGoInTheOrderVolumesWereLastSwitchedOnBeforeTheyEnteredTheWorld) {
  GameObject& early = Box("early", {0, 0, 0}, {1, 1, 1});
  early.SetActive(false);
  Box("middle", {0, 0, 0}, {1, 1, 1});
  early.SetActive(true);
  Box("late", {0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(Names(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10)),
            (Strings{"middle", "early", "late"}));
}

TEST_F(Queries, RaycastAllReturnsEveryVolumeSortedWithLayersAndTriggersFiltered) {
  // Created far to near, so sorting is by distance, not by creation.
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, false, "Ground");
  Box("water", {0, 0.5f, 0}, {2, 0.2f, 2}, true, "Water");
  Box("wood", {0, 1, 0}, {1, 0.2f, 1}, false, "Block");
  Box("aside", {5, 1, 0}, {1, 1, 1});
  Steps(1);

  const auto& all = Physics::RaycastAll({0, 5, 0}, {0, -2, 0}, 10);  // direction need not be unit
  ASSERT_EQ(Names(all), (Strings{"wood", "water", "ground"}));
  EXPECT_NEAR(all[0].distance, 3.9f, 1e-4f);
  EXPECT_NEAR(all[0].point.y, 1.1f, 1e-4f);
  EXPECT_NEAR(all[0].normal.y, 1, 1e-5f);
  EXPECT_NEAR(all[2].distance, 5, 1e-4f);

  EXPECT_EQ(Names(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, false)),
            (Strings{"wood", "ground"}));
  EXPECT_EQ(Names(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10, Mask({"Water", "Ground"}))),
            (Strings{"water", "ground"}));
  EXPECT_TRUE(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 3.8f).empty());  // too short

  // A ray starting inside a volume does not report it (the cat's own volumes).
  EXPECT_EQ(Names(Physics::RaycastAll({0, 1, 0}, {0, -1, 0}, 0.7f)), (Strings{"water"}));
  // Spheres and capsules too.
  Ball("ball", {0, 3, 0}, 0.5f);
  GameObject& cap = GameObject::Create("cap");
  cap.transform().SetPosition({0, 4, 0});
  cap.AddComponent<CapsuleCollider>().height = 1.5f;
  Steps(1);
  const auto& hits = Physics::RaycastAll({0, 6, 0}, {0, -1, 0}, 10);
  ASSERT_EQ(Names(hits), (Strings{"cap", "ball", "wood", "water", "ground"}));
  EXPECT_NEAR(hits[0].distance, 2 - 0.75f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4f);
}

TEST_F(Queries, SweepsIncludeStartOverlapsAtDistanceZero) {
  Box("dogNear", {1, 0, 0}, {1, 1, 1}, false, "Dog");  // inside the sphere at the start
  Box("dogFar", {0, -3, 0}, {1, 1, 1}, false, "Dog");  // reached 1 m down
  Box("dogOut", {0, -6, 0}, {1, 1, 1}, false, "Dog");  // beyond the sweep
  Box("tree", {-1, 0, 0}, {1, 1, 1}, false, "Block");  // another layer
  Steps(1);

  const auto& hits = Physics::SphereCastAll({0, 0, 0}, 2, {0, -1, 0}, 1, Mask({"Dog"}));
  ASSERT_EQ(Names(hits), (Strings{"dogNear", "dogFar"}));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, glm::vec3(0));
  EXPECT_NEAR(hits[1].distance, 0.5f, 1e-4f);  // the sphere's bottom meets the box top
  EXPECT_NEAR(hits[1].point.y, -2.5f, 1e-4f);
  EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 2, {0, -1, 0}, 1).size(), 3u);

  // A box sweep along +Z (the lane's dog sweep), turned or not.
  const auto& boxHits =
      Physics::BoxCastAll({0, 0, -3}, {30, 10, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 2);
  ASSERT_EQ(Names(boxHits), (Strings{"dogNear", "dogFar", "dogOut", "tree"}));
  EXPECT_NEAR(boxHits[0].distance, 2, 1e-4f);
  EXPECT_TRUE(
      Physics::BoxCastAll({0, 0, -3}, {30, 10, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 1.9f)
          .empty());
  glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_EQ(Physics::BoxCastAll({0, 0, 0}, {0.1f, 0.1f, 3}, {0, 0, 1}, turned, 0).size(), 2u);
}

TEST_F(Queries, SweepsMeetEveryShapeAtTheRightDistance) {
  // Targets straight ahead on +X, surfaces nearest the caster at x = 4.
  Ball("ball", {4.5f, 0, 0}, 0.5f);
  GameObject& cap = GameObject::Create("cap");
  cap.transform().SetPosition({4.5f, 0, 10});
  cap.AddComponent<CapsuleCollider>().radius = 0.5f;
  Box("box", {4.5f, 0, 20}, {1, 1, 1});
  GameObject& edge = Box("edge", {4.7071f, 0, 30}, {1, 1, 1});  // turned 45 degrees
  edge.transform().SetEulerAngles({0, 45, 0});
  Steps(1);
  for (float z : {0.0f, 10.0f, 20.0f}) {
    SCOPED_TRACE(z);
    const auto& s = Physics::SphereCastAll({0, 0, z}, 0.5f, {1, 0, 0}, 10);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].distance, 3.5f, 1e-3f);
    EXPECT_NEAR(s[0].point.x, 4, 1e-3f);
    const auto& b =
        Physics::BoxCastAll({0, 0, z}, glm::vec3(0.5f), {1, 0, 0}, glm::quat(1, 0, 0, 0), 10);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].distance, 3.5f, 2e-3f);
    EXPECT_NEAR(b[0].normal.x, -1, 1e-3f);
  }
  // The turned box shows an edge at x = 4: the sphere meets its rounded corner region.
  const auto& s = Physics::SphereCastAll({0, 0, 30}, 0.5f, {1, 0, 0}, 10);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].distance, 3.5f, 2e-3f);
}

TEST_F(Queries, OverlapSphereFindsTouchedVolumesOnly) {
  Box("a", {0, 0, 0}, {1, 1, 1});
  Box("b", {1.4f, 0, 0}, {1, 1, 1}, true);
  Box("c", {3, 0, 0}, {1, 1, 1});
  Steps(1);
  const auto& found = Physics::OverlapSphere({0.5f, 0, 0}, 0.5f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->gameObject().name(), "a");
  EXPECT_EQ(found[1]->gameObject().name(), "b");
  EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.5f, Physics::kAllLayers, false).size(), 1u);
}

TEST_F(Queries, VolumesFollowTheirTransformsAndActivation) {
  GameObject& car = Box("car", {0, 0, 0}, {2, 1, 4});
  Steps(1);
  car.transform().SetPosition({10, 0, 0});  // moved by code, not by a body
  EXPECT_EQ(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10).size(), 1u);  // until synced
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10).empty());
  EXPECT_EQ(Physics::RaycastAll({10, 5, 0}, {0, -1, 0}, 10).size(), 1u);

  // Moving a parent moves the volume; scaling it rescales the volume.
  GameObject& lane = GameObject::Create("lane");
  car.SetParent(&lane, false);
  car.transform().SetLocalPosition({0, 0, 0});
  lane.transform().SetPosition({0, 0, 50});
  lane.transform().SetLocalScale({2, 2, 2});
  Steps(1);
  const auto& hits = Physics::RaycastAll({0, 5, 50}, {0, -1, 0}, 10);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.y, 1, 1e-4f);

  // New volumes are seen at once; inactive ones not at all.
  Box("fresh", {0, 0, -20}, {1, 1, 1});
  EXPECT_EQ(Physics::RaycastAll({0, 5, -20}, {0, -1, 0}, 10).size(), 1u);
  lane.SetActive(false);
  EXPECT_TRUE(Physics::RaycastAll({0, 5, 50}, {0, -1, 0}, 10).empty());
  lane.SetActive(true);
  EXPECT_EQ(Physics::RaycastAll({0, 5, 50}, {0, -1, 0}, 10).size(), 1u);
}

}  // namespace
}  // namespace lc::test

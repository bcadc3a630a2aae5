#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/assets/ObjectTemplate.h"

namespace lc::test {
namespace {

using Contacts = PhysicsFixture;
using Strings = std::vector<std::string>;

TEST_F(Contacts, ATriggerPairEntersOnceStaysEachStepAndExits) {
  GameObject& wall = Box("wall", {0, 0, 0}, {1, 1, 1});
  GameObject& probe = Box("probe", {-5, 0, 0}, {1, 1, 1}, true);
  Record(wall);
  Record(probe);
  Steps(2);
  EXPECT_TRUE(log.empty());

  probe.transform().SetPosition({-0.5f, 0, 0});
  Steps(1);
  // Per pair, the side registered first hears first.
  EXPECT_EQ(log, (Strings{"wall enter probe", "probe enter wall"}));
  log.clear();
  Steps(2);
  EXPECT_EQ(log,
            (Strings{"wall stay probe", "probe stay wall", "wall stay probe", "probe stay wall"}));
  log.clear();

  probe.transform().SetPosition({5, 0, 0});
  Steps(2);
  EXPECT_EQ(log, (Strings{"wall exit probe", "probe exit wall"}));
}

// A moving trigger meets a volume in exactly the steps where their shapes overlap, whatever its
// speed and however it turns or jumps.
TEST_F(Contacts, AMovingTriggerMeetsWhatItOverlapsInTheStepItOverlaps) {
  struct Case {
    const char* name;
    float (*x)(int step);
  };
  const Case cases[] = {
      {"creeping", [](int i) { return -2.0f + 0.013f * i; }},
      {"driving", [](int i) { return -9.0f + 0.23f * i; }},
      {"turning back", [](int i) { return i < 40 ? -6.0f + 0.2f * i : 2.0f - 0.17f * (i - 40); }},
      {"jumping", [](int i) { return (i / 10) % 2 ? 0.4f : -1.2f - 0.05f * (i % 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& post = Box("post", {0, 0, 0.3f}, {1, 1, 1});
    GameObject& runner = Box("runner", {c.x(0), 0, 0}, {1, 1, 1}, true);
    Record(runner);
    Steps(1);
    for (int i = 1; i < 240; ++i) {
      const float x = c.x(i);
      runner.transform().SetPosition({x, 0, 0});
      log.clear();
      Steps(1);
      const bool overlaps = std::fabs(x) < 1 - 1e-3f;
      const bool met = !log.empty() && log.back() != "runner exit post";
      if (std::fabs(std::fabs(x) - 1) > 1e-3f) {  // not grazing
        ASSERT_EQ(met, overlaps) << "step " << i << " x " << x;
      }
    }
    GameObject::Destroy(runner);
    GameObject::Destroy(post);
    Steps(1);
    log.clear();
  }
}

// The same for a trigger carried by a moving body, which the step itself moves: it meets what
// it overlaps where the step left it, in that step, as it speeds up, turns back and dashes.
TEST_F(Contacts, ATriggerRidingABodyMeetsWhatItOverlapsInTheStepItOverlaps) {
  Box("post", {0, 0, 0.3f}, {1, 1, 1});
  GameObject& carrier = GameObject::Create("carrier");
  carrier.transform().SetPosition({-12, 0, 0});
  auto& body = carrier.AddComponent<Rigidbody>();
  body.useGravity = false;
  GameObject& runner = Box("runner", {0, 0, 0}, {1, 1, 1}, true);
  runner.transform().SetParent(&carrier.transform(), false);
  Record(runner);
  Steps(1);
  // Speeds per step: on through the post, a crawl away from it, then a dash back into it.
  auto speed = [](int i) { return i < 150 ? 2.0f + 0.1f * i : i < 160 ? 1.0f : -25.0f; };
  int met = 0;
  for (int i = 0; i < 161; ++i) {
    if (i == 150) carrier.transform().SetPosition({1.2f, 0, 0});
    body.SetVelocity({speed(i), 0, 0});
    log.clear();
    Steps(1);
    const float x = carrier.transform().position().x;
    const bool overlaps = std::fabs(x) < 1 - 1e-3f;
    const bool touching = !log.empty() && log.back() != "runner exit post";
    met += touching;
    if (std::fabs(std::fabs(x) - 1) > 1e-3f) {  // not grazing
      ASSERT_EQ(touching, overlaps) << "step " << i << " x " << x;
    }
  }
  EXPECT_GT(met, 1);
  EXPECT_LT(carrier.transform().position().x, 1);  // the dash ended inside
}

// Lasting contacts are only reported to objects with a component that listens for them, but
// every such listener hears them: one that inherits its hook, and one on the body a trigger
// rides.
class StayCounter : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};
class InheritedStayCounter : public StayCounter {};
class EnterCounter : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(Contacts, StaysReachEveryComponentThatListensForThem) {
  GameObject& post = Box("post", {0, 0, 0}, {1, 1, 1});
  auto& inherited = post.AddComponent<InheritedStayCounter>();
  auto& enters = post.AddComponent<EnterCounter>();
  GameObject& carrier = GameObject::Create("carrier");
  carrier.transform().SetPosition({0.5f, 0, 0});
  carrier.AddComponent<Rigidbody>().isKinematic = true;
  auto& onBody = carrier.AddComponent<StayCounter>();
  GameObject& sensor = Box("sensor", {0, 0, 0}, {1, 1, 1}, true);
  sensor.transform().SetParent(&carrier.transform(), false);
  Steps(4);
  EXPECT_EQ(enters.enters, 1);
  EXPECT_EQ(inherited.stays, 3);
  EXPECT_EQ(onBody.stays, 3);
}

TEST_F(Contacts, TouchingFacesAreNoContactButAnyPenetrationIs) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& item = Box("item", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, true);  // resting on top
  Record(item);
  Steps(2);
  EXPECT_TRUE(log.empty());

  item.transform().SetPosition({0, 0.249f, 0});
  Steps(1);
  EXPECT_EQ(log, (Strings{"item enter ground"}));
}

TEST_F(Contacts, ContactsNeedATriggerAndCollidingLayers) {
  GameObject& a = Box("a", {0, 0, 0}, {1, 1, 1});
  Box("solid", {0.2f, 0, 0}, {1, 1, 1});                  // two static solids never report
  Box("area", {0, 0, 0}, {3, 3, 3}, true, "GroundArea");  // GroundArea meets only Cat
  Record(a);
  Steps(2);
  EXPECT_TRUE(log.empty());

  a.SetLayer(Layers::NameToLayer("Cat"));
  Steps(1);
  EXPECT_EQ(log, (Strings{"a enter area"}));
}

TEST_F(Contacts, ShapesOverlapExactlyNotByBounds) {
  // A sphere in the corner of a box's bounds but outside the box itself.
  GameObject& box = Box("box", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& ball = Ball("ball", {1.6f, 1.6f, 0}, 0.8f);
  Record(box);
  Steps(1);
  EXPECT_TRUE(log.empty());
  ball.transform().SetPosition({1.4f, 1.4f, 0});  // corner distance 0.566 < 0.8
  Steps(1);
  EXPECT_EQ(log, (Strings{"box enter ball"}));

  // Capsules: a lying capsule just above a box, then lowered into it.
  GameObject& cap = GameObject::Create("cap");
  cap.transform().SetPosition({0, 1.6f, 3});
  auto& cc = cap.AddComponent<CapsuleCollider>();
  cc.radius = 0.5f;
  cc.height = 3;
  cc.direction = 0;
  cc.isTrigger = true;
  Box("plank", {0, 0.5f, 3}, {4, 1, 1});
  Record(cap);
  Steps(1);
  EXPECT_EQ(log.size(), 2u);  // box and ball still stay
  cap.transform().SetPosition({0, 1.4f, 3});
  Steps(1);
  EXPECT_EQ(log.back(), "cap enter plank");
}

// Where the rules leave it open: a volume leaving the world ends its pairs, and the side still
// active is told, after the next step for a deactivation, at once for a destruction.
TEST_F(Contacts, DeactivatingOneSideReportsExitToTheOther) {
  GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& item = Box("item", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Record(zone);
  Record(item);
  Steps(1);
  log.clear();

  item.SetActive(false);
  EXPECT_TRUE(log.empty());
  Steps(1);
  EXPECT_EQ(log, (Strings{"zone exit item"}));
  log.clear();

  item.SetActive(true);
  Steps(1);
  EXPECT_EQ(log, (Strings{"zone enter item", "item enter zone"}));
  log.clear();

  // Disabling the collider alone: both objects are active, both are told.
  item.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(log, (Strings{"zone exit item", "item exit zone"}));
}

TEST_F(Contacts, DestroyingOneSideReportsExitBeforeItGoes) {
  GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject& item = Box("item", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Record(zone);
  Steps(1);
  log.clear();

  GameObject::Destroy(item);
  Engine::Get().Frame(0.001f);  // no fixed step: the exit comes from the destruction
  EXPECT_EQ(log, (Strings{"zone exit item"}));
  Steps(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Contacts, CallbacksMayDeactivateTheOtherSide) {
  // An item picked up (given back to its pool) inside its own enter callback.
  struct Picker : Component {
    int picked = 0;
    void OnTriggerEnter(Collider& other) override {
      ++picked;
      other.gameObject().SetActive(false);
    }
  };
  GameObject& cat = Box("cat", {0, 0, 0}, {1, 1, 1}, true);
  auto& picker = cat.AddComponent<Picker>();
  GameObject& a = Box("a", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  GameObject& b = Box("b", {-0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Record(cat);
  Steps(1);
  EXPECT_EQ(picker.picked, 2);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  // The exits join the running dispatch, after the enters; a and b, inactive, hear nothing.
  EXPECT_EQ(log, (Strings{"cat enter a", "cat enter b", "cat exit a", "cat exit b"}));
  log.clear();
  Steps(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(Contacts, ADynamicBodyFallsThroughATriggerAndIsStoppedByTheGround) {
  Record(Box("ground", {0, -0.5f, 0}, {10, 1, 10}));
  GameObject& water = Box("water", {0, 2, 0}, {4, 0.5f, 4}, true);
  GameObject& cat = Box("cat", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
  auto& rb = cat.AddComponent<Rigidbody>();
  rb.freezeRotation = true;
  ContactRecorder& rec = Record(cat);
  Record(water);
  Steps(150);
  EXPECT_NEAR(cat.transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "cat enter water"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "water exit cat"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "cat collide ground"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ground collide cat"), 1);
  ASSERT_EQ(rec.collisions.size(), 1u);
  const Collision& c = rec.collisions[0];
  EXPECT_EQ(c.gameObject->name(), "ground");
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(c.point.y, 0, 0.05f);
  EXPECT_GT(c.normal.y, 0.9f);             // from the ground toward the cat
  EXPECT_LT(c.relativeVelocity.y, -5.0f);  // the cat was falling onto it
}

TEST_F(Contacts, ASolidBoxStopsAWalkingBodyAndATriggerDoesNot) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("tree", {3, 1, 0}, {1, 2, 1});
  Box("bush", {0, 1, 3}, {1, 2, 1}, true);
  GameObject& a = Box("a", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  GameObject& b = Box("b", {-3, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  auto& ra = a.AddComponent<Rigidbody>();
  auto& rbB = b.AddComponent<Rigidbody>();
  ra.freezeRotation = rbB.freezeRotation = true;
  for (int i = 0; i < 100; ++i) {  // 2 s walking at 4 m/s, velocity set every frame
    ra.SetVelocity({4, 0, 0});
    rbB.SetVelocity({0, 0, 4});
    Steps(1);
  }
  EXPECT_NEAR(a.transform().position().x, 3 - 0.5f - 0.25f, 0.05f);  // against the tree
  EXPECT_GT(b.transform().position().z, 6.5f);                       // straight through
}

TEST_F(Contacts, CompoundVolumesBelongToTheNearestBody) {
  GameObject& cat = GameObject::Create("cat");
  cat.transform().SetPosition({0, 5, 0});
  auto& rb = cat.AddComponent<Rigidbody>();
  rb.useGravity = false;
  GameObject& body = GameObject::Create("body", &cat);
  body.transform().SetLocalPosition({1, 0, 0});
  body.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  GameObject& hitBox = GameObject::Create("hitBox", &cat);
  auto& hit = hitBox.AddComponent<BoxCollider>();
  hit.isTrigger = true;
  hit.center = {-1, 0, 0};
  GameObject& fish = Box("fish", {-1, 5, 10}, {0.3f, 0.3f, 0.3f}, true);
  Record(cat);
  Record(fish);
  Steps(1);
  EXPECT_EQ(body.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(hit.attachedRigidbody(), &rb);

  // The body carries both volumes: the solid part and the trigger follow it.
  rb.SetVelocity({0, 0, 10});
  Steps(50);
  EXPECT_NEAR(cat.transform().position().z, 10, 1e-3f);
  const auto& hits = Physics::RaycastAll({1, 10, 10}, {0, -1, 0}, 20);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &body);
  EXPECT_EQ(hits[0].rigidbody, &rb);
  EXPECT_EQ(hits[0].bodyObject, &cat);
  // Events of the hit box reach the body's object too.
  EXPECT_NE(std::find(log.begin(), log.end(), "cat enter fish"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "fish enter hitBox"), log.end());

  // Without the body the volumes are static again.
  GameObject::Destroy(rb);
  Steps(1);
  EXPECT_EQ(hit.attachedRigidbody(), nullptr);
}

TEST_F(Contacts, TemplateFieldsUseTheirJsonNames) {
  json j = json::parse(R"({
    "name": "Car", "layer": "Car", "position": [0, 1, 0],
    "components": [
      {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false,
       "freezeRotation": true},
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": true},
      {"type": "SphereCollider", "radius": 0.25},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2}
    ]})");
  ObjectTemplate t;
  t.root = TemplateNode::Parse(j, "test");
  GameObject& car = t.Instantiate();
  auto* rb = car.GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 3);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->freezeRotation);
  auto* box = car.GetComponent<BoxCollider>();
  EXPECT_EQ(box->center, glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(box->size, glm::vec3(2, 1, 4));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(car.GetComponent<SphereCollider>()->radius, 0.25f);
  EXPECT_EQ(car.GetComponent<CapsuleCollider>()->direction, 2);
  Steps(1);
  EXPECT_EQ(Engine::Get().System<PhysicsSystem>().volumeCount(), 3);
}

}  // namespace
}  // namespace lc::test

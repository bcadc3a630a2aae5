/*
 * Drives game objects and their components through engine frames and checks hook order, delayed
 * destruction, references, parenting and rotation. Recorder components append their id and hook
 * name to one shared list, which a test clears, fills by running frames and compares with the
 * exact sequence expected. Destroy only marks an object: its removal shows after the next frame,
 * so the tests run one before checking that it has gone.
 */
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace lc {
namespace {

using GameObjectTest = test::EngineFixture;

// The list outlives each test, and some tests add to it without clearing it, so any test that
// reads it must clear it first.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The id is read when a hook runs, so renaming a recorder changes only the entries logged
// afterwards.
struct Recorder : Component {
  std::string id = "r";
  void Awake() override { Calls().push_back(id + ".Awake"); }
  void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
  void Start() override { Calls().push_back(id + ".Start"); }
  void Update() override { Calls().push_back(id + ".Update"); }
  void OnDisable() override { Calls().push_back(id + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
};

TEST_F(GameObjectTest, LifecycleHooksRunInOrder) {
  Calls().clear();
  GameObject& o = GameObject::Create("o");
  o.AddComponent<Recorder>();
  Frame();
  // Switching off and on between two frames is not collapsed: both hooks are logged, but Awake and
  // Start do not run a second time.
  o.SetActive(false);
  o.SetActive(true);
  Frame();
  GameObject::Destroy(o);
  EXPECT_TRUE(Object::Find(o.Id()));  // still there until the frame ends
  Frame();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.OnDisable", "r.OnEnable", "r.Update",
                                               "r.OnDisable", "r.OnDestroy"}));
}

// Components with one per-frame hook of their own, one inherited, or none: each gets what it
// has, in the order the components went live, fixed steps only after its Start.
struct OnlyFixed : Component {
  void FixedUpdate() override { Calls().push_back("fixed.FixedUpdate"); }
};
struct OnlyStart : Component {
  void Start() override { Calls().push_back("start.Start"); }
};
// Overrides nothing itself, so its hooks are found only if those of the base class count.
struct InheritsUpdate : Recorder {};
struct NoHooks : Component {};

TEST_F(GameObjectTest, EachComponentGetsThePerFrameHooksItHas) {
  Calls().clear();
  GameObject& o = GameObject::Create("o");
  o.AddComponent<NoHooks>();
  o.AddComponent<OnlyFixed>();
  o.AddComponent<OnlyStart>();
  o.AddComponent<InheritsUpdate>().id = "inherits";
  // Each frame lasts exactly one fixed step. The first logs no FixedUpdate, as the component had
  // not started; the second logs it ahead of Update.
  Engine::Get().Frame(Time::kFixedDeltaTime);
  Engine::Get().Frame(Time::kFixedDeltaTime);
  // (Awake and OnEnable ran as it was added, before its id was set.)
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable",
                                               "start.Start", "inherits.Start",
                                               "inherits.Update", "fixed.FixedUpdate",
                                               "inherits.Update"}));
}

TEST_F(GameObjectTest, InactiveObjectsWakeOnlyWhenActivated) {
  Calls().clear();
  GameObject& parent = GameObject::Create("p");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("c", &parent);
  // Under an inactive parent Awake is held back, so the id set here is already in place when it
  // runs.
  child.AddComponent<Recorder>().id = "c";
  Frame();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // No frame has run since the activation: SetActive itself calls both hooks.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  GameObject::Destroy(parent);
  Frame();
  // A component destroyed before its first frame never starts.
  EXPECT_EQ(Calls().back(), "c.OnDestroy");
}

TEST_F(GameObjectTest, ARefReadsNoneOnceItsObjectIsDestroyed) {
  GameObject& o = GameObject::Create("o");
  Recorder& r = o.AddComponent<Recorder>();
  Ref<GameObject> obj(o);
  Ref<Recorder> comp(r);
  GameObject::Destroy(o);
  EXPECT_TRUE(obj);
  Frame();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  // A new object reusing the slot is not mistaken for the old one.
  GameObject& again = GameObject::Create("again");
  EXPECT_FALSE(obj);
  EXPECT_EQ(Ref<GameObject>(again).Get(), &again);
}

TEST_F(GameObjectTest, ReparentingKeepsWorldPlacementWhenAsked) {
  GameObject& a = GameObject::Create("a");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  GameObject& b = GameObject::Create("b");
  b.transform().SetPosition({10, 0, 5});
  // The world offset from a is (0, 0, 5). With a turned 90 degrees, world +Z is its local -X, so
  // the local position becomes (-5, 0, 0).
  b.SetParent(&a, true);
  glm::vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Local +Z of a parent turned 90 degrees about Y points along world +X.
  glm::vec3 local = b.transform().localPosition();
  EXPECT_NEAR(local.x, -5, 1e-4);
  EXPECT_NEAR(local.z, 0, 1e-4);
  GameObject& c = GameObject::Create("c");
  // Without keeping the world placement, c keeps its local zero and so lands on a, at x = 10.
  c.SetParent(&a, false);
  EXPECT_NEAR(c.transform().position().x, 10, 1e-4);
  EXPECT_EQ(a.transform().Find("b"), &b.transform());
  EXPECT_EQ(b.GetSiblingIndex(), 0);
  c.SetSiblingIndex(0);
  EXPECT_EQ(b.GetSiblingIndex(), 1);
}

TEST_F(GameObjectTest, EulerAnglesFollowTheWorldAxes) {
  struct Case {
    glm::vec3 euler, forward;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},
      {{0, -90, 0}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, -1, 0}},
  };
  GameObject& o = GameObject::Create("o");
  for (const Case& c : cases) {
    o.transform().SetEulerAngles(c.euler);
    glm::vec3 f = o.transform().forward();
    EXPECT_NEAR(f.x, c.forward.x, 1e-5);
    EXPECT_NEAR(f.y, c.forward.y, 1e-5);
    EXPECT_NEAR(f.z, c.forward.z, 1e-5);
    // Only the forward vector is compared, so roll stays open; looking straight down, forward is
    // parallel to the world's vertical axis and does not determine it.
    o.transform().SetForward(c.forward);
    EXPECT_NEAR(glm::length(o.transform().forward() - c.forward), 0, 1e-5);
  }
}

TEST_F(GameObjectTest, DestroyingInHooksIsSafe) {
  struct SelfDestruct : Component {
    void Update() override { GameObject::Destroy(gameObject()); }
    // Creates an object while another is being torn down; the second frame then runs with the
    // newcomer present.
    void OnDestroy() override {
      GameObject::Create("made while dying");
    }
  };
  GameObject& o = GameObject::Create("o");
  o.AddComponent<SelfDestruct>();
  Ref<GameObject> ref(o);
  Frames(2);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace lc

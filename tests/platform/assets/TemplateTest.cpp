/*
 * Builds objects from the fixture templates and scenes and checks that they come out with fields
 * set, references bound and faults logged. Probe is registered under the name "TestProbe", along
 * with its fields and Ping, so that data can set the fields and InvokeOn can call the method by
 * name. Its Awake notes what was already set at that moment, which a test can read afterwards.
 * Scene loads are only requested by LoadSceneAsync and carried out by the next Frame, so their
 * results are checked after it.
 */
#include "platform/assets/ObjectTemplate.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

namespace lc {

// A component with one field of each kind a template can set.
struct Probe : Component {
  float speed = 0;
  int count = 0;
  std::string label;
  glm::vec3 offset{0};
  std::vector<std::string> names;
  Ref<GameObject> target;
  Ref<Probe> peer;
  bool awokeWithFields = false;
  // Speed starts at 0 and target starts unset, so this turns true only if both were filled in
  // before Awake ran.
  void Awake() override { awokeWithFields = speed != 0 && target.IsValid(); }
  void Ping() { ++count; }
};

LC_REGISTER_COMPONENT(Probe, "TestProbe",
                      .Field("speed", &Probe::speed)
                      .Field("count", &Probe::count)
                      .Field("label", &Probe::label)
                      .Field("offset", &Probe::offset)
                      .Field("names", &Probe::names)
                      .Field("target", &Probe::target)
                      .Field("peer", &Probe::peer)
                      .Method("Ping", &Probe::Ping))

namespace {

class TemplateTest : public test::EngineFixture {
 protected:
  EngineConfig Config() override {
    EngineConfig c;
    // A relative path, so the tests have to be run from the directory that holds tests/.
    c.assetRoot = "tests/fixtures/assets";
    return c;
  }
};

TEST_F(TemplateTest, ACopyHasItsFieldsAndReferencesBeforeAwake) {
  auto* t = AssetStore::Get().Find<ObjectTemplate>("Templates", "ProbeTree");
  ASSERT_TRUE(t);
  GameObject& copy = t->Instantiate();
  EXPECT_EQ(copy.name(), "ProbeTree");
  auto* probe = copy.GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_TRUE(probe->awokeWithFields);
  EXPECT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "狗");
  EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
  // Compares addresses within this copy's own tree: the reference must lead to the copy's Head,
  // not to one belonging to the template or another copy.
  EXPECT_EQ(probe->target.Get(), &copy.transform().Find("Body/Head")->gameObject());
  Transform* peer = copy.transform().Find("Body");
  EXPECT_EQ(probe->peer.Get(), peer->gameObject().GetComponent<Probe>());
  EXPECT_EQ(copy.transform().Find("Body")->gameObject().tag(), "CatBox");
  EXPECT_FALSE(copy.transform().Find("Hidden")->gameObject().activeSelf());
  // The nested copy keeps its own name unless the node renames it.
  Transform* nested = copy.transform().Find("Leaf");
  ASSERT_TRUE(nested);
  EXPECT_NEAR(nested->position().z, 7, 1e-5);
  EXPECT_TRUE(nested->gameObject().GetComponent<Probe>());
  // Reports whether a method was found to call, and count going from 0 to 1 shows that it ran
  // once. An unregistered name gives false.
  EXPECT_TRUE(ComponentRegistry::Get().InvokeOn(copy, "Ping"));
  EXPECT_EQ(probe->count, 1);
  EXPECT_FALSE(ComponentRegistry::Get().InvokeOn(copy, "NoSuchOperation"));
}

TEST_F(TemplateTest, UnknownTypesAndFieldsAreLoggedNotFatal) {
  auto* t = AssetStore::Get().Find<ObjectTemplate>("Templates", "ProbeBroken");
  ASSERT_TRUE(t);
  GameObject& copy = t->Instantiate();
  EXPECT_TRUE(copy.GetComponent<Probe>());
  EXPECT_TRUE(log.Contains("unknown component type \"NoSuchComponent\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("unknown field TestProbe.nope", LogLevel::Error));
  EXPECT_TRUE(log.Contains("unresolved reference \"Missing\"", LogLevel::Error));
}

TEST_F(TemplateTest, SingleModeLoadKeepsOnlyPersistentObjects) {
  GameObject& kept = GameObject::Create("kept");
  kept.DontDestroyOnLoad();
  GameObject& dropped = GameObject::Create("dropped");
  // The load destroys dropped, after which the plain reference to it must not be used. A Ref can
  // still be asked whether its object is there.
  Ref<GameObject> keptRef(kept), droppedRef(dropped);
  bool ok = false;
  SceneManager::Get().LoadSceneAsync("ProbeScene", [&](bool success, Scene* s, const std::string&) {
    ok = success && s && s->name() == "ProbeScene";
  });
  EXPECT_TRUE(droppedRef);  // nothing happens until the next frame
  Frame();
  EXPECT_TRUE(ok);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "ProbeScene");
  std::vector<Probe*> probes;
  World::Get().FindObjectsOfType(probes);
  // Stops the test before probes[0] is read if the count is wrong. The check below also relies on
  // the probe that points to "Second" being found first.
  ASSERT_EQ(probes.size(), 2u);
  // References across root objects of a scene resolve by root name.
  EXPECT_EQ(probes[0]->target.Get()->name(), "Second");

  std::string error;
  // ok is still true from the first load, so finding it false after the frame shows that the
  // callback also runs for a failed load. The scene loaded before stays active.
  SceneManager::Get().LoadSceneAsync("NoSuchScene", [&](bool success, Scene*, const std::string& e) {
    ok = success;
    error = e;
  });
  Frame();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "ProbeScene");
}

}  // namespace
}  // namespace lc

// The pools by template name: hand-out order, what counts as usable, unknown names, objects
// given back twice, by hand or under a new name, clearing, a second manager, and the warm-up.
#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "resources/PoolWarmUp.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

// Starts each test with a fully loaded manager. The log capture is a member and so exists before
// SetUp runs; its counts cover the loading as well as the test body.
class PoolTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    res = &LoadedRes();
  }
  // Uses find because indexing the map would create the very list whose absence some tests check.
  // A missing list and an empty one both give 0, so tests that need to tell them apart ask
  // pools.count.
  size_t PoolSize(const std::string& name) const {
    auto it = res->pools.find(name);
    return it == res->pools.end() ? 0 : it->second.size();
  }
  ResControl* res = nullptr;
  LogCapture log;
};

TEST_F(PoolTest, ANewCopyCarriesItsKeyAndTheTemplatesActiveStateUnderTheManager) {
  GameObject* thing = res->GetObjByName("Thing");
  GameObject* sleeper = res->GetObjByName("Sleeper");
  ASSERT_TRUE(thing && sleeper);
  EXPECT_EQ(thing->name(), "Thing");
  EXPECT_TRUE(thing->activeSelf());
  EXPECT_FALSE(sleeper->activeSelf());
  EXPECT_EQ(thing->parent(), &res->gameObject());
  EXPECT_EQ(res->activeObjectList.size(), 2u);
  // A pool list exists, empty, from the first copy on.
  ASSERT_EQ(res->pools.count("Thing"), 1u);
  EXPECT_EQ(PoolSize("Thing"), 0u);
}

TEST_F(PoolTest, ObjectsGivenBackComeOutAgainEarliestFirstAndStillInactive) {
  GameObject* a = res->GetObjByName("Thing");
  // Taken while the first is still out, which forces a second copy.
  GameObject* b = res->GetObjByName("Thing");
  ASSERT_NE(a, b);
  res->Reycle(*a);
  res->Reycle(*b);
  EXPECT_FALSE(a->activeSelf());
  ASSERT_TRUE(a->parent());
  EXPECT_EQ(a->parent()->parent(), &res->gameObject()) << "waiting in its pool's holder";
  EXPECT_EQ(b->parent(), a->parent());
  EXPECT_EQ(res->GetObjByName("Thing"), a);
  EXPECT_EQ(res->GetObjByName("Thing"), b);
  // Handing out does not activate a reused object; the caller has to show it.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(PoolSize("Thing"), 0u);
  // Both objects were on the active list when they came back, so neither removal missed.
  EXPECT_EQ(log.Count("要存激活池移除的对象不存在"), 0);
}

TEST_F(PoolTest, APoolOfOnlyActiveOrDestroyedEntriesMakesANewCopyAndStaysAsItIs) {
  GameObject* a = res->GetObjByName("Thing");
  GameObject* b = res->GetObjByName("Thing");
  res->Reycle(*a);
  res->Reycle(*b);
  a->SetActive(true);       // active while pooled: not usable
  GameObject::Destroy(*b);  // destroyed by other means
  Step();
  GameObject* c = res->GetObjByName("Thing");
  ASSERT_TRUE(c);
  EXPECT_NE(c, a);
  // The search passes over unusable entries without removing them: the active one and the
  // destroyed one are both still counted.
  EXPECT_EQ(PoolSize("Thing"), 2u);
}

TEST_F(PoolTest, ANameWithoutTemplateLogsAndGivesNoneWithoutMakingAPool) {
  GameObject& content = GameObject::Create("Content");
  EXPECT_EQ(res->GetObjByName("Nope"), nullptr);
  EXPECT_EQ(res->GetObjByName("Nope", &content), nullptr);
  // One line for each request, with and without a content parent.
  EXPECT_EQ(log.Count("查无此物体：Nope"), 2);
  EXPECT_EQ(res->pools.count("Nope"), 0u);
  EXPECT_TRUE(content.children().empty());
}

// The first return takes the object off the active list. The second no longer finds it there and
// logs that, but still adds another pool entry, so the pool holds two entries for one object.
TEST_F(PoolTest, GivenBackTwiceItIsPooledTwiceButHandedOutOnceAtATime) {
  GameObject* a = res->GetObjByName("Thing");
  res->Reycle(*a);
  res->Reycle(*a);
  EXPECT_EQ(log.Count("要存激活池移除的对象不存在：Thing"), 1);
  EXPECT_EQ(PoolSize("Thing"), 2u);
  EXPECT_EQ(res->GetObjByName("Thing"), a);
  // Being active is what rules out the leftover entry. Were the object still inactive, the next
  // request would hand out the same one again.
  a->SetActive(true);  // the caller shows it
  GameObject* b = res->GetObjByName("Thing");
  EXPECT_NE(b, a);
  EXPECT_EQ(PoolSize("Thing"), 1u);
}

// The manager never handed this object out, so its removal from the active list misses and is
// logged, yet it is pooled under its name all the same.
TEST_F(PoolTest, AnObjectPlacedByHandJoinsThePoolOfItsName) {
  GameObject& placed = GameObject::Create("Thing");
  res->Reycle(placed);
  EXPECT_EQ(log.Count("要存激活池移除的对象不存在：Thing"), 1);
  EXPECT_FALSE(placed.activeSelf());
  EXPECT_EQ(res->GetObjByName("Thing"), &placed);
}

// The pool is chosen by the name the object has when it is given back, not by the template it was
// copied from. Code that renames an object must restore the name first if it is to return to its
// old pool.
TEST_F(PoolTest, AnObjectRenamedWhileOutGoesBackToThePoolOfItsNewName) {
  GameObject* a = res->GetObjByName("Thing");
  a->SetName("Renamed");
  res->Reycle(*a);
  EXPECT_EQ(PoolSize("Thing"), 0u);
  EXPECT_EQ(PoolSize("Renamed"), 1u);
  EXPECT_EQ(res->GetObjByName("Renamed"), a);
}

// The content sits at x = 5, so keeping the local position instead would put the object at x = 6
// rather than 1.
TEST_F(PoolTest, UnderAContentTheObjectKeepsItsWorldPlacement) {
  GameObject& content = GameObject::Create("Content");
  content.transform().SetPosition({5, 0, 0});
  GameObject* a = res->GetObjByName("Thing", &content);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->parent(), &content);
  // The template puts it at (1, 2, 3) under the manager, which sits at the origin.
  glm::vec3 p = a->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  res->Reycle(*a);
  ASSERT_TRUE(a->parent());
  EXPECT_EQ(a->parent()->parent(), &res->gameObject());
  // The way back into the pool's holder keeps the world position too.
  EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
}

TEST_F(PoolTest, ClearSelfDestroysEverythingOutOrPooledAndASecondCallDoesNothing) {
  // Held through Ref, which turns false once the object is gone; a raw pointer could not be tested
  // after the destruction.
  Ref<GameObject> out = res->GetObjByName("Thing");
  Ref<GameObject> pooled = res->GetObjByName("Thing");
  res->Reycle(*pooled);
  res->ClearSelf();
  EXPECT_TRUE(res->activeObjectList.empty());
  EXPECT_TRUE(res->pools.empty());
  res->ClearSelf();
  // Destruction is completed by a frame, so the references are checked after it.
  Step();
  EXPECT_FALSE(out);
  EXPECT_FALSE(pooled);
  // Templates stay loaded: the next request makes a fresh copy.
  EXPECT_TRUE(res->GetObjByName("Thing"));
  EXPECT_EQ(log.Count("查无此物体"), 0);
}

TEST_F(PoolTest, ASecondManagerCallsBackAtOnceAndRemovesItselfLeavingTheFirstAlone) {
  GameObject* a = res->GetObjByName("Thing");
  res->Reycle(*a);
  size_t templates = res->dic_template.size();
  GameObject& second = GameObject::Create("ResControl2");
  ResControl& other = second.AddComponent<ResControl>();
  int called = 0;
  other.Init([&called] { ++called; }, nullptr, nullptr);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(second.IsDestroying());
  // More frames than the four a load takes, so a second load or a late callback would show in the
  // checks below.
  Step(5);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ResControl::instance.Get(), res);
  EXPECT_EQ(res->dic_template.size(), templates);
  EXPECT_EQ(PoolSize("Thing"), 1u);
}

TEST_F(PoolTest, WarmUpTopsPoolsUpWithDistinctInactiveCopiesAndSkipsUnknownNames) {
  GameObject* kept = res->GetObjByName("Thing");
  res->Reycle(*kept);
  GameObject& holder = GameObject::Create("Warm");
  // Kept inactive while the component is added and its reserve filled in; activating the holder is
  // what starts the warm-up.
  holder.SetActive(false);
  PoolWarmUp& warm = holder.AddComponent<PoolWarmUp>();
  warm.reserve = {{"Thing", 3}, {"Sleeper", 2}, {"Nope", 4}};
  holder.SetActive(true);
  EXPECT_EQ(PoolSize("Thing"), 3u);  // the one already pooled counts
  EXPECT_EQ(PoolSize("Sleeper"), 2u);
  EXPECT_EQ(res->pools.count("Nope"), 0u);
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(res->GetObjByName("Thing"));
  // Checked before the sort below, which loses the hand-out order. The object pooled first still
  // comes out first, ahead of the two copies added by the warm-up.
  EXPECT_EQ(out[0], kept);
  std::sort(out.begin(), out.end());
  // After sorting, equal pointers would be neighbours; unique returns the end only if there are
  // none.
  EXPECT_EQ(std::unique(out.begin(), out.end()), out.end());
  for (GameObject* o : out) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(PoolSize("Thing"), 0u);
}

// Seeds the generator twice with the same number and compares the first draw without a warm-up to
// the first draw after one. If the draws made by the new copies counted, the second value would
// come from further along the sequence.
TEST_F(PoolTest, WarmUpLeavesTheRunsRandomDrawsAsTheyWouldBeWithoutIt) {
  Random::InitState(9);
  const uint32_t first = Random::NextU32();
  Random::InitState(9);
  GameObject& holder = GameObject::Create("Warm");
  holder.SetActive(false);
  // An electric box draws its first delay as it is enabled.
  holder.AddComponent<PoolWarmUp>().reserve = {{"Sparky", 3}};
  holder.SetActive(true);
  EXPECT_EQ(PoolSize("Sparky"), 3u);
  EXPECT_EQ(Random::NextU32(), first);
}

}  // namespace
}  // namespace lc::test

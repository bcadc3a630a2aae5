// Pooled effects and interface objects that give themselves back: a particle effect once it
// has stopped and its last particle is gone, an interface object when its own content says so.
#include "platform/render/ParticleSystem.h"
#include "platform/widgets/RectTransform.h"
#include "resources/ManagersFixture.h"
#include "ui/RecyleSelfOnDisable.h"
#include "ui/UIRecyleSelf.h"

namespace lc::test {
namespace {

class RecyleSelfTest : public ManagersTest {
 protected:
  /// An object handed out by the pools under `name`, as GetObjByName would have made it.
  GameObject& HandedOut(ResControl& res, const std::string& name) {
    GameObject& o = GameObject::Create(name);
    res.activeObjectList.push_back(o);
    return o;
  }
  LogCapture log;
  static bool Pooled(ResControl& res, GameObject& o) {
    auto& list = res.pools[o.name()];
    return std::find(list.begin(), list.end(), Ref<GameObject>(o)) != list.end();
  }
};

TEST_F(RecyleSelfTest, AStoppedEffectGoesBackToItsPoolOnceItsParticlesAreGone) {
  ResControl& res = LoadedRes();
  GameObject& fx = HandedOut(res, "Sparks");
  auto& ps = fx.AddComponent<ParticleSystem>();
  ps.duration = 0.2f;
  ps.startLifetime = 0.3f;
  fx.AddComponent<RecyleSelfOnDisable>();
  Step(6);
  EXPECT_TRUE(fx.activeSelf());
  EXPECT_FALSE(Pooled(res, fx));
  Step(60);  // the cycle ends, then its last particle dies
  EXPECT_FALSE(fx.activeSelf());
  EXPECT_TRUE(Pooled(res, fx));
  EXPECT_FALSE(log.Contains("要存激活池移除的对象不存在", LogLevel::Error));
}

TEST_F(RecyleSelfTest, AnInterfaceObjectGivesItselfBackWhenAsked) {
  ResControl& res = LoadedRes();
  GameObject& pop = HandedOut(res, "Coin");
  pop.AddComponent<RectTransform>();
  pop.AddComponent<UIRecyleSelf>().BeRecyle();
  EXPECT_FALSE(pop.activeSelf());
  EXPECT_TRUE(Pooled(res, pop));
  EXPECT_EQ(res.GetObjByName("Coin"), &pop);  // and is handed out again
}

}  // namespace
}  // namespace lc::test

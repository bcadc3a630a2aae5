// The chicken: its clucks, carried or free, and how they end.
#include "cat/CatFixture.h"
#include "items/Ji.h"
#include "platform/audio/AudioSource.h"

namespace lc::test {
namespace {

class JiTest : public CatFixture {
 protected:
  Ji& Chicken(glm::vec3 pos) {
    Ji& ji = static_cast<Ji&>(MakeItem(ItemType::叮咚鸡, pos));
    Step();
    return ji;
  }
};

TEST_F(JiTest, AFreeChickenClucksFromItsListAttachedToItself) {
  Ji& ji = Chicken({5, 0, 5});
  EXPECT_TRUE(ji.isMakingNosise);
  AudioBoy* cluck = ji.idleAB.Get();
  ASSERT_NE(cluck, nullptr);
  EXPECT_EQ(cluck->PlayList, ji.soundlist);
  EXPECT_EQ(cluck->gameObject().parent(), &ji.gameObject());
  EXPECT_FLOAT_EQ(cluck->AS->spatialBlend, 0.2f);
  // The next cluck comes 2.5 to 5 s later.
  Step(60 * 5 + 5);
  EXPECT_NE(ji.idleAB.Get(), nullptr);
}

TEST_F(JiTest, ACarriedChickenKeepsCluckingAndItsCluckFollowsIt) {
  CatControl& cat = MakeCat();
  Ji& ji = Chicken({5, 0, 5});
  cat.GetJi(ji);
  // Wait for a cluck that starts while carried: the first one ends, the next one begins.
  auto playing = [&] { return ji.idleAB && ji.idleAB->isPlayling(); };
  for (int i = 0; i < 60 * 6 && playing(); ++i) Step();
  for (int i = 0; i < 60 * 6 && !playing(); ++i) Step();
  ASSERT_TRUE(playing());
  AudioBoy* cluck = ji.idleAB.Get();
  EXPECT_TRUE(ji.isMakingNosise);
  scene->stick = {1, 0};
  Step(5);
  ASSERT_TRUE(cluck->isPlayling());
  EXPECT_EQ(cluck->gameObject().parent(), &ji.gameObject());
  EXPECT_NEAR(glm::distance(cluck->transform().position(), ji.transform().position()), 0, 1e-3f);
}

TEST_F(JiTest, ADeadChickenFallsSilentAndItsPlayerGoesBack) {
  Ji& ji = Chicken({5, 0, 5});
  AudioBoy* cluck = ji.idleAB.Get();
  ASSERT_NE(cluck, nullptr);
  ji.Dead();
  EXPECT_FALSE(ji.isMakingNosise);
  EXPECT_FALSE(ji.idleAB);
  EXPECT_FALSE(cluck->gameObject().activeSelf());
  EXPECT_FALSE(cluck->isPlayling());
  EXPECT_TRUE(ji.gameObject().activeSelf());  // the chicken itself stays where it is
}

TEST_F(JiTest, EachLifeFacesARandomWholeDegreeAndStandsFree) {
  Ji& ji = Chicken({5, 0, 5});
  ji.Pickup(true);
  ji.Born(0);
  EXPECT_FALSE(ji.rg->isKinematic);
  EXPECT_TRUE(ji.Feet->activeSelf());
  EXPECT_TRUE(ji.collider->enabled());
  const glm::vec3 e = ji.transform().eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  EXPECT_NEAR(e.y, std::round(e.y), 1e-2f);
}

}  // namespace
}  // namespace lc::test

// Cat skins in the assembled game: the flat skeletal figure shows its face to the camera
// whichever way the cat walks, and a saved skin this build does not know still gives a cat.
#include "cat/Cat_MaoDie.h"
#include "platform/render/Camera.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

using SkinScenario = ScenarioTest;

// 1 when two rotations are the same (either sign of the quaternion).
float Alike(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)); }

TEST_F(SkinScenario, TheSkeletalFigureFacesTheCameraWhileTheCatWalksAnyWay) {
  StartRun({{"currentSkinId", "Cat004"},
            {"unlockSkinId", json::array({"Cat000", "Cat004"})}});  // skeletal
  auto* cat = dynamic_cast<Cat_MaoDie*>(Cat());
  ASSERT_TRUE(cat);
  ASSERT_TRUE(cat->lookAtMe);
  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  Transform& figure = cat->lookAtMe->transform();
  for (glm::vec2 stick : {glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(-1, 0.3f)}) {
    Hold(stick.x, stick.y);
    Seconds(1);
    // The cat turned its way, its figure did not.
    EXPECT_LT(Alike(cat->transform().rotation(), camera->transform().rotation()), 0.99f);
    EXPECT_GT(Alike(figure.rotation(), camera->transform().rotation()), 0.9999f)
        << "stick " << stick.x << ", " << stick.y;
  }
}

// A paid skin in use that was never bought is not worn for free: the default cat plays, and
// the line names the field.
TEST_F(SkinScenario, ASkinInUseThatWasNeverBoughtGivesTheDefaultCat) {
  StartRun({{"currentSkinId", "Cat003"}, {"unlockSkinId", json::array({"Cat000"})}});
  ASSERT_TRUE(Cat());
  EXPECT_EQ(Cat()->gameObject().name(), "Cat000");
  EXPECT_TRUE(
      log.Contains(SavePath() + ": currentSkinId: \"Cat003\" is not unlocked", LogLevel::Error));
  EXPECT_EQ(Info().GetCurrentSCatkinID(), "Cat000");
}

TEST_F(SkinScenario, AnUnknownSavedSkinGivesTheDefaultCatAndSaysSo) {
  StartRun({{"currentSkinId", "Cat999"}, {"unlockSkinId", json::array({"Cat000", "Cat999"})}});
  ASSERT_TRUE(Cat());
  EXPECT_EQ(Cat()->gameObject().name(), "Cat000");
  EXPECT_TRUE(log.Contains("猫咪型号无效，改用 Cat000", LogLevel::Error));
  Hold(0, 1);
  Seconds(1);
  EXPECT_GT(CatPos().z, 7);  // a cat that plays
}

}  // namespace
}  // namespace lc::test

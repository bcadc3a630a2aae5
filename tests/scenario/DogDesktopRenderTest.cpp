// Dogs as a player sees them: the real game on the desktop backend, under the play camera, in
// landscape and portrait: a dog running at the cat, a dog repelled by the hiss, a dog eating the
// chicken, and the cat-tree blast. Each picture must show the dog (it differs clearly from the
// same view with the dog hidden). LANECAT_DOG_SHOTS=DIR keeps the pictures there, to look at.
#include "cat/CatControl.h"
#include "creatures/Dog.h"
#include "items/Ji.h"
#include "lanes/GroundArea.h"
#include "platform/physics/Rigidbody.h"
#include "run/RoundControl.h"
#include "scenario/ScenarioFixture.h"
#include "support/PlayGlFixture.h"

namespace lc::test {
namespace {

class DogDesktopRender : public PlayGlFixture {
 protected:
  /// The play scene with the cat on a park and `dogSkin` the selected dog skin.
  void Boot(int width, int height, const std::string& dogSkin) {
    BootPlay(width, height,
             {{"currentDogSkinID", dogSkin}, {"unlockDogSkinList", {"Dog001", dogSkin}}});
    if (IsSkipped() || HasFatalFailure()) return;
    CatControl::invulnerable = true;  // the cat stays put for the camera whatever bites it
    area_ = dynamic_cast<GroundArea*>(RoundControl::Instance->CreateLine("Map_Park", false));
    ASSERT_TRUE(area_);
  }
  void TearDown() override {
    CatControl::invulnerable = false;
    PlayGlFixture::TearDown();
  }
  static CatControl& Cat() { return *RoundControl::Instance->Cat->GetComponent<CatControl>(); }

  /// Holds the cat at `spot` of the map (area coordinates) while the camera settles on it.
  void CatAt(glm::vec3 spot, int frames = 90) {
    const glm::vec3 at = area_->transform().position() + spot + glm::vec3(0, 0.8f, 0);
    for (int i = 0; i < frames; ++i) {
      Cat().transform().SetPosition(at);
      if (auto* body = Cat().GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0));
      Frames(1);
    }
  }
  Dog& SpawnDog(glm::vec3 offset) {
    RoundControl& rc = *RoundControl::Instance;
    rc.CreateDog(Cat().transform().position() + offset - glm::vec3(0, 0.8f, 0));
    return *dynamic_cast<Dog*>(rc.DogList.back().Get());
  }
  /// Saves the view as `shot` and checks the dogs show in it: the same frame drawn again with
  /// them hidden differs clearly.
  void Shoot(const std::string& shot) {
    Engine::Get().Frame(0);  // drawn again with no time passing, as the one without the dogs
    FramePixels pic = Shot(shot, "LANECAT_DOG_SHOTS");
    std::vector<GameObject*> shown;
    for (auto& ref : RoundControl::Instance->DogList)
      if (RunDog* dog = ref.Get(); dog && dog->gameObject().activeSelf()) {
        shown.push_back(&dog->gameObject());
        dog->gameObject().SetActive(false);
      }
    if (shown.empty()) return;  // the blast: nothing left to hide
    Engine::Get().Frame(0);
    FramePixels without = ReadBack(shot + "-without");
    for (GameObject* o : shown) o->SetActive(true);
    size_t differ = 0, n = pic.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i) {
      int d = 0;
      for (int c = 0; c < 3; ++c)
        d += std::abs(int(pic.rgb[i * 3 + c]) - int(without.rgb[i * 3 + c]));
      if (d > 40) ++differ;
    }
    EXPECT_GT(static_cast<float>(differ) / static_cast<float>(n), 0.001f)
        << shot << ": the dog hardly shows";
  }

  void ShootAll(const std::string& view) {
    CatAt({4, 0, 22});
    Dog& chaser = SpawnDog({-7, 0, 6});
    Frames(30);
    Shoot("dog-chase-" + view);
    chaser.Dead(0);

    Dog& repelled = SpawnDog({-4, 0, 3});
    Frames(10);
    Cat().power = Cat().currentMaxPower;
    Cat().HaQi();
    Frames(30);
    EXPECT_GT(repelled.dispelTimer, 0);
    Shoot("dog-repelled-" + view);
    repelled.Dead(0);

    GameObject* chicken =
        PlaceFromPools("叮咚鸡", Cat().transform().position() + glm::vec3(3, -0.8f, 0));
    ASSERT_TRUE(chicken);
    Cat().GetJi(*chicken->GetComponent<::Ji>());
    CatControl::invulnerable = false;  // the bite takes the chicken, and the cat lives
    Dog& eater = SpawnDog({3, 0, 4});
    ASSERT_TRUE(Until([&] { return eater.ji.Get() != nullptr; }));
    CatControl::invulnerable = true;
    CatAt({6.5f, 0, 20.5f}, 40);  // the cat steps off, leaving the dog at its meal
    Shoot("dog-eating-" + view);
    eater.Dead(0);

    SpawnDog({-5, 0, 3});
    SpawnDog({5, 0, -2});
    SpawnDog({2, 0, 7});
    Frames(20);
    ASSERT_TRUE(PlaceFromPools("耄爬架", Cat().transform().position() - glm::vec3(0, 0.8f, 0)));
    Frames(18);  // the bursts come 100 to 249 ms after the pick-up
    Shoot("dog-cattree-" + view);
  }

  GroundArea* area_ = nullptr;
};

// One breed per view, so every skin is seen and checked.
TEST_P(DogDesktopRender, YellowDogsChaseAreRepelledEatAndBlowUpVisiblyInLandscape) {
  Boot(1280, 720, "Dog001");
  ShootAll("Dog001-landscape");
}

TEST_P(DogDesktopRender, HuskiesChaseAreRepelledEatAndBlowUpVisiblyInPortrait) {
  Boot(720, 1280, "Dog002");
  ShootAll("Dog002-portrait");
}

TEST_P(DogDesktopRender, ShibasChaseAreRepelledEatAndBlowUpVisiblyInLandscape) {
  Boot(1280, 720, "Dog003");
  ShootAll("Dog003-landscape");
}

INSTANTIATE_TEST_SUITE_P(Contexts, DogDesktopRender, ::testing::Values(false),
                         [](const auto&) { return "GlCore3"; });

}  // namespace
}  // namespace lc::test

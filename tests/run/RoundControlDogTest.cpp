// The run's dog spawning and cat-tree event, headless: the real dog templates spawned at a
// stand-in area's spawn point by the run's dog task, tier by tier.
#include <gtest/gtest.h>

#include "creatures/Dog.h"
#include "data/InfoMgr.h"
#include "lanes/RunArea.h"
#include "platform/render/MeshRenderer.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class RoundControlDogTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    GameObject& infoObj = GameObject::Create("Info");
    info = &infoObj.AddComponent<InfoMgr>();
    info->SaveInfo.emplace();
    InfoMgr::instance = info;
    a = &MakeArea("AreaA", {0, 0, 0});
    b = &MakeArea("AreaB", {0, 0, 100});
    round->isActive = true;
    round->CurrentDifficult = &round->Easy;
    round->CreateDogTask();
  }
  void TearDown() override {
    InfoMgr::instance = nullptr;
    RunFixture::TearDown();
  }

  RunArea& MakeArea(const std::string& name, glm::vec3 pos) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(pos);
    RunArea& area = o.AddComponent<RunArea>();
    GameObject& spot = GameObject::Create("DogSpawn", &o);
    spot.transform().SetLocalPosition({-20, 0, 50});
    area.DogCreatePos = &spot.transform();
    return area;
  }

  /// Frames until the run's dog list reaches `count`; the seconds it took, or -1.
  float SecondsUntilDogs(size_t count, float limit) {
    for (int i = 0; i <= static_cast<int>(limit * 60); ++i) {
      if (round->DogList.size() >= count) return i / 60.0f;
      Frame();
    }
    return -1;
  }
  Dog* DogAt(size_t i) { return dynamic_cast<Dog*>(round->DogList.at(i).Get()); }

  InfoMgr* info = nullptr;
  RunArea* a = nullptr;
  RunArea* b = nullptr;
};

struct Tier {
  const char* name;
  DifficultInfo RoundControl::*tier;
  int maxDog;
  float delay;
};

TEST_F(RoundControlDogTest, EachTierSpawnsAtItsDelayUpToItsCapAndRefillsADelayAfterADeath) {
  const Tier tiers[] = {{"Easy", &RoundControl::Easy, 1, 6},
                        {"Middle", &RoundControl::Middle, 1, 6},
                        {"Hard", &RoundControl::Hard, 2, 5},
                        {"NightMare", &RoundControl::NightMare, 3, 4},
                        {"ISeeYou", &RoundControl::ISeeYou, 3, 3}};
  for (const Tier& t : tiers) {
    SCOPED_TRACE(t.name);
    for (size_t i = round->DogList.size(); i-- > 0;) DogAt(i)->Dead(0);
    ASSERT_TRUE(round->DogList.empty());
    round->CurrentDifficult = &(round->*t.tier);
    round->SetCurrentArea(nullptr);
    round->SetCurrentArea(a);
    for (int n = 1; n <= t.maxDog; ++n) {
      float waited = SecondsUntilDogs(static_cast<size_t>(n), t.delay + 1);
      EXPECT_NEAR(waited, t.delay, 0.05f) << "dog " << n;
    }
    // Full: no more dogs, and the timer waits at the full delay meanwhile.
    EXPECT_EQ(SecondsUntilDogs(static_cast<size_t>(t.maxDog + 1), 2 * t.delay), -1);
    EXPECT_NEAR(round->createDogDelayTimer, t.delay, 0.05f);
    DogAt(0)->Dead(0);
    EXPECT_NEAR(SecondsUntilDogs(static_cast<size_t>(t.maxDog), t.delay + 1), t.delay, 0.05f);
  }
}

TEST_F(RoundControlDogTest, DogsAppearAtTheSpawnPointAsNamedCopiesOfTheSelectedSkinAndComeBack) {
  info->SelectDogSkin("Dog003");
  round->CurrentDifficult = &round->NightMare;
  round->SetCurrentArea(b);
  ASSERT_GE(SecondsUntilDogs(3, 13), 0);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DogAt(i)->gameObject().name(), "Dog" + std::to_string(i));
    EXPECT_TRUE(DogAt(i)->IsActive());
  }
  EXPECT_NEAR(glm::distance(DogAt(0)->transform().position(), glm::vec3(-20, 0, 150)), 0, 1e-4f);
  // The skin's model, not another breed's.
  auto* model = DogAt(0)->gameObject().GetComponentInChildren<MeshRenderer>();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->model, "Dog003");

  // A dead dog goes back to the pool of its skin, under the skin's name, and the next spawn
  // takes it from there again, named on: a long run does not make a new dog for every spawn.
  Dog* first = DogAt(0);
  first->Dead(0);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->gameObject().name(), "Dog003");
  ASSERT_GE(SecondsUntilDogs(3, 5), 0);
  EXPECT_EQ(DogAt(2), first);
  EXPECT_EQ(DogAt(2)->gameObject().name(), "Dog3");
  EXPECT_TRUE(first->IsActive());
}

TEST_F(RoundControlDogTest, LeavingOrChangingAreasRestartsTheDelayButReenteringTheSameDoesNot) {
  round->SetCurrentArea(a);
  Frames(4 * 60);
  round->SetCurrentArea(a);  // the same area again: the count goes on
  EXPECT_NEAR(SecondsUntilDogs(1, 7), 2, 0.05f);
  DogAt(0)->Dead(0);

  round->SetCurrentArea(a);
  Frames(4 * 60);
  round->SetCurrentArea(nullptr);  // out: nothing spawns, the timer stands at a full delay
  Frames(10 * 60);
  EXPECT_TRUE(round->DogList.empty());
  EXPECT_NEAR(round->createDogDelayTimer, 6, 1e-4f);
  round->SetCurrentArea(a);
  Frames(4 * 60);
  round->SetCurrentArea(b);  // straight into another area: a full delay again
  EXPECT_NEAR(SecondsUntilDogs(1, 7), 6, 0.05f);
  EXPECT_NEAR(DogAt(0)->transform().position().z, 150, 1e-4f);
}

TEST_F(RoundControlDogTest, AnUnknownDogSkinFallsBackToTheFirstSkin) {
  info->SelectDogSkin("NoSuchDog");
  round->SetCurrentArea(a);
  ASSERT_GE(SecondsUntilDogs(1, 7), 0);
  auto* model = DogAt(0)->gameObject().GetComponentInChildren<MeshRenderer>();
  EXPECT_EQ(model->model, "Dog001");
}

TEST_F(RoundControlDogTest, TheCatTreeBlastsDogsCloserThanFortyMetresForTenSeconds) {
  round->CurrentDifficult = &round->NightMare;
  round->SetCurrentArea(a);
  ASSERT_GE(SecondsUntilDogs(3, 13), 0);
  Dog* at40 = DogAt(0);
  Dog* at399 = DogAt(1);
  Dog* late = DogAt(2);
  const glm::vec3 tree(-20, 0, 0);
  at40->transform().SetPosition(tree + glm::vec3(0, 0, 40));
  at399->transform().SetPosition(tree + glm::vec3(0, 0, 39.9f));
  late->transform().SetPosition(tree + glm::vec3(60, 0, 0));
  round->SetCurrentArea(nullptr);  // no more dogs while the blast is watched

  // As the cat-tree pick-up does.
  round->BoomAllDog(40, tree);
  round->CreateMaoPaJiaPs(tree);
  round->StartMaoPaJiaTimer(10, tree);
  Frames(20);  // the blast waits 100 to 249 ms
  EXPECT_TRUE(at40->IsActive());
  EXPECT_FALSE(at399->IsActive());
  EXPECT_EQ(round->DogList.size(), 2u) << "a blown-up dog leaves the list";

  // A dog walking into the circle during the event is blown up at the next blast.
  Frames(5 * 60);
  late->transform().SetPosition(tree + glm::vec3(10, 0, 0));
  Frames(50);  // a blast within 0.5 s, the burst within 0.25 s of it
  EXPECT_FALSE(late->IsActive());

  // A second tree 8 s in lengthens the event to 10 s from then, round the first spot.
  Frames(150);
  const glm::vec3 other(500, 0, 0);
  round->StartMaoPaJiaTimer(10, other);
  EXPECT_NEAR(round->MaoPaJiaTimer, 10, 1e-4f);
  at40->transform().SetPosition(other);
  Frames(60);
  EXPECT_TRUE(at40->IsActive()) << "the event keeps its own centre";
  at40->transform().SetPosition(tree + glm::vec3(0, 0, 5));
  Frames(50);
  EXPECT_FALSE(at40->IsActive());
  Frames(10 * 60);
  EXPECT_LE(round->MaoPaJiaTimer, 0);
  int effects = 0;  // the tree's effect went back after its 10 s
  for (auto& o : res->activeObjectList)
    if (o && o->name() == "MaoPaJiaPs") ++effects;
  EXPECT_EQ(effects, 0);
}

}  // namespace
}  // namespace lc::test

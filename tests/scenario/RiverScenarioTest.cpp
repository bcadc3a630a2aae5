// Rivers in the assembled game: the real cat crossing real river lanes laid right in front of
// it, steered through the stick as a player would.
#include "cat/ColliderInfoSender.h"
#include "items/Ji.h"
#include "lanes/Alligator.h"
#include "lanes/Car.h"
#include "lanes/GuiGui.h"
#include "lanes/River.h"
#include "platform/animation/Animator.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class RiverScenario : public ScenarioTest {
 protected:
  /// Starts a run, takes back everything laid past the start grass, and puts the cat on the
  /// last start lane, facing the stream, at x. A test lays its rivers next, before any frame;
  /// the blocks the run appends after them are grass.
  void StartAtTheBank(float x = 0, json save = json::object()) {
    StartRun(std::move(save));
    round = RoundControl::Instance.Get();
    ASSERT_TRUE(round && Cat());
    round->mapWeight = {0, 1, 0, 0, 0};
    // The start grass is the first six lanes; everything after them goes.
    std::vector<LineBase*> later;
    for (size_t i = 6; i < round->lines.size(); ++i) later.push_back(round->lines[i].Get());
    for (LineBase* line : later) line->Reycle();
    LineBase* last = round->lines.back().Get();
    bank = last->transform().position().z + static_cast<float>(last->Width);
    round->CurrentBoradDistance = bank;
    Cat()->transform().SetPosition({x, 0.8f, bank - 1});
    Cat()->transform().SetForward({0, 0, 1});
  }
  /// A swimmer that keeps its power far longer than a real cat, for tests of what meets it in
  /// the water rather than of the water itself.
  void LongBreath() { Cat()->PowerLoseInWater = 5; }
  /// Lays a river lane of layout `type` at the stream's end (redrawing other layouts in place).
  River& LayRiver(int type, bool leftOrRight) {
    float z = round->CurrentBoradDistance;
    for (int i = 0; i < 400; ++i) {
      auto* river = dynamic_cast<River*>(round->CreateLine("River", true));
      if (river && river->Type == type && river->leftOrRight == leftOrRight) return *river;
      if (river) river->Reycle();
      round->CurrentBoradDistance = z;
    }
    ADD_FAILURE() << "layout " << type << " never drawn";
    return *dynamic_cast<River*>(round->CreateLine("River", true));
  }
  template <class T>
  static std::vector<T*> Children(const River& river) {
    std::vector<T*> out;
    river.gameObject().GetComponentsInChildren<T>(out, false);
    return out;
  }
  /// The wood of `river` whose span along X will reach x = `x` soonest.
  static Car* WoodComing(const River& river, float x) {
    Car* best = nullptr;
    float bestT = 1e9f;
    for (Car* w : Children<Car>(river)) {
      float t = (x - w->transform().position().x) * river.Direct.x / w->Speed;
      if (t > -0.5f && t < bestT) {
        bestT = t;
        best = w;
      }
    }
    return best;
  }

  /// The first line of the death screen's speech once it is all there.
  std::string DeathCaption() {
    EXPECT_TRUE(SecondsUntil(8, [&] { return ui->ScoreText->text.find("米") != std::string::npos; }))
        << ui->ScoreText->text;
    const std::string& text = ui->ScoreText->text;
    return text.substr(0, text.find('\n'));
  }

  RoundControl* round = nullptr;
  float bank = 0;  ///< z of the near edge of the first lane laid after the start grass
};

TEST_F(RiverScenario, ACatSwimsAcrossOneLaneOfOpenWaterAndClimbsOutSpent) {
  StartAtTheBank();
  LayRiver(-1, true);
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(3, [&] { return Cat()->InWater(); }));
  EXPECT_EQ(Cat()->CurrentRiver.Get(), round->lines[6].Get());
  ASSERT_TRUE(SecondsUntil(1, [&] { return CatPos().y < 0.3f; }));  // down on the bed
  ASSERT_TRUE(SecondsUntil(2, [&] { return CatPos().z > bank + 3.5f; }));
  Seconds(0.3f);
  EXPECT_FALSE(Cat()->InWater());
  EXPECT_NEAR(CatPos().y, 0.8f, 0.1f);  // up the far bank
  EXPECT_EQ(Death(), "");
  // A lane of water costs a good share of a full cat's power, not all of it.
  EXPECT_LT(Cat()->GetPower(), 92);
  EXPECT_GT(Cat()->GetPower(), 70);
}

// The widest river of open water is as much as a rested cat can swim: it reaches the far bank
// spent, while a tired one drowns on the way.
TEST_F(RiverScenario, FiveLanesOfOpenWaterTakeAllOfARestedCatsPowerAndDrownATiredOne) {
  for (bool rested : {true, false}) {
    StartAtTheBank();
    for (int i = 0; i < 5; ++i) LayRiver(-1, i % 2 == 0);
    if (!rested) Cat()->power = 60;
    Hold(0, 1);
    ASSERT_TRUE(SecondsUntil(3, [&] { return Cat()->InWater(); })) << rested;
    // From one river into the next without climbing out in between.
    bool leftTheWater = false;
    SecondsUntil(5, [&] {
      leftTheWater = leftTheWater || !Cat()->InWater();
      return leftTheWater || !Cat()->isAlive;
    });
    if (rested) {
      EXPECT_TRUE(Cat()->isAlive);
      EXPECT_GT(CatPos().z, bank + 14);  // out on the far bank
      EXPECT_LT(Cat()->GetPower(), 25);
    } else {
      EXPECT_FALSE(leftTheWater);
      EXPECT_EQ(Death(), "淹死");
      EXPECT_LE(Cat()->GetPower(), 0);
      EXPECT_LT(CatPos().z, bank + 14);
      EXPECT_EQ(DeathCaption(), "淹死了");
    }
    TearDown();
    trace.clear();
    SetUp();
  }
}

TEST_F(RiverScenario, ACatThatFallsInNearTheBankTurnsBackAndClimbsOut) {
  StartAtTheBank();
  LayRiver(-1, true);
  LayRiver(-1, false);
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.7, "stick": [0, -1]}])");
  ASSERT_TRUE(SecondsUntil(1, [&] { return Cat()->InWater(); }));
  ASSERT_TRUE(SecondsUntil(2, [&] { return CatPos().z < bank - 0.5f; }));
  Hold(0, 0);
  Seconds(0.3f);
  EXPECT_FALSE(Cat()->InWater());
  EXPECT_NEAR(CatPos().y, 0.8f, 0.1f);
  EXPECT_EQ(Death(), "");
  EXPECT_GT(Cat()->GetPower(), 30);
}

TEST_F(RiverScenario, ASwimmerLettingGoDriftsWithTheCurrentUntilItsPowerRunsOut) {
  for (bool right : {true, false}) {
    StartAtTheBank(right ? -8.0f : 8.0f);
    River& near = LayRiver(-1, right);
    LayRiver(-1, right);
    Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.6, "stick": [0, 0]}])");
    ASSERT_TRUE(SecondsUntil(2, [&] { return Cat()->InWater(); })) << right;
    const float x0 = CatPos().x;
    ASSERT_TRUE(SecondsUntil(4, [&] { return !Cat()->isAlive; })) << right;
    EXPECT_EQ(Death(), "淹死");
    EXPECT_LE(Cat()->GetPower(), 0);
    // A few metres in the two and a half seconds a full cat lasts; about 1.6 m/s once settled,
    // more for a cat that steps over the bank's edge with the stick still held.
    float drift = (CatPos().x - x0) * near.Direct.x;
    EXPECT_GT(drift, 1.0f) << right;
    EXPECT_LT(drift, 5.0f) << right;
    TearDown();
    trace.clear();
    SetUp();
  }
}

TEST_F(RiverScenario, TheCurrentCarriesADriftingSwimmerIntoTheRapidsWhereItDrowns) {
  for (int language : {0, 1}) {
    // The rapids start at the edge of the playfield, 30 m out.
    StartAtTheBank(29.4f, {{"language", language}});
    LayRiver(-1, true);
    LayRiver(-1, true);
    Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.6, "stick": [0, 0]}])");
    ASSERT_TRUE(SecondsUntil(2, [&] { return !Cat()->isAlive; }));
    EXPECT_EQ(Death(), "淹死");  // the death's key, as the trace and the missions know it
    EXPECT_GT(Cat()->GetPower(), 20);  // not for want of power
    EXPECT_GT(CatPos().x, 29.5f);
    // The death screen tells the player why, in either language.
    if (language == 0) {
      EXPECT_EQ(DeathCaption(), "被卷进急流淹死了");
    } else {
      EXPECT_TRUE(SecondsUntil(8, [&] { return ui->ScoreText->text.find(" m") != std::string::npos; }));
      EXPECT_EQ(ui->ScoreText->text.substr(0, ui->ScoreText->text.find('\n')),
                "Swept into the rapids");
    }
    TearDown();
    trace.clear();
    SetUp();
  }
}

TEST_F(RiverScenario, ARiderOnTheFastestLogIsSafeAcrossThePlayfieldUntilTheRapidsAtItsEdge) {
  StartAtTheBank(-25);
  River& river = LayRiver(0, true);
  Car* wood = Children<Car>(river)[0];
  wood->Speed = 12;  // the fastest wood of the last tier
  wood->transform().SetPosition({-25 - wood->Speed * 0.45f, 0.4f, bank + 1.5f});
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.5, "stick": [0, 0]}])");
  ASSERT_TRUE(SecondsUntil(1, [&] { return Cat()->horse.IsValid(); }));
  // Four seconds and more of ride from the upstream side, time for a log in the next lane.
  float rode = 0;
  ASSERT_TRUE(SecondsUntil(8, [&] {
    if (Cat()->isAlive) rode += 1 / 60.f;
    return !Cat()->isAlive;
  }));
  EXPECT_GT(rode, 4);
  EXPECT_EQ(Death(), "淹死");
  EXPECT_GT(CatPos().x, 29);
  EXPECT_LT(CatPos().x, 30.5f);  // before it would meet the wall
  EXPECT_EQ(DeathCaption(), "被卷进急流淹死了");
}

TEST_F(RiverScenario, ACatRidesALogAcrossTheRiverCarriedWithIt) {
  StartAtTheBank(-9);
  River& river = LayRiver(0, true);
  Car* wood = Children<Car>(river)[0];
  // Bring the first log in front of the cat; it reaches the cat's line as the cat steps on.
  wood->transform().SetPosition({-9 - wood->Speed * 0.45f, 0.4f, bank + 1.5f});
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.5, "stick": [0, 0]}])");
  ASSERT_TRUE(SecondsUntil(1, [&] { return Cat()->horse.IsValid(); }));
  EXPECT_EQ(Cat()->horse->gameObject().tag(), "FloatingWood");
  EXPECT_EQ(Cat()->horse->gameObject().parent(), &wood->gameObject());
  EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(MissionType::踩上浮木), 1);
  Seconds(0.5f);
  float x0 = CatPos().x;
  Seconds(1);
  EXPECT_NEAR(CatPos().x - x0, wood->Speed, 0.2f);  // carried at the log's speed
  EXPECT_FALSE(Cat()->InWater());
  EXPECT_GT(CatPos().y, 0.7f);
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(1.5f, [&] { return CatPos().z > bank + 3.5f; }));
  Seconds(0.2f);
  EXPECT_FALSE(Cat()->horse);
  EXPECT_EQ(Cat()->gameObject().parent(), nullptr);
  EXPECT_NEAR(CatPos().y, 0.8f, 0.1f);  // dry on the far bank
  EXPECT_FALSE(Cat()->InWater());
  EXPECT_EQ(Death(), "");
}

TEST_F(RiverScenario, ACatStepsFromLogToLogWithoutGettingWet) {
  StartAtTheBank(-3);
  River& first = LayRiver(0, true);
  River& second = LayRiver(0, false);
  Car* a = Children<Car>(first)[0];
  Car* b = Children<Car>(second)[0];
  // Each log is under the cat's line when the cat, walking on at 4.5 m/s, gets to it: the
  // first at 0.56 s, the second at 1.22 s, where the first has carried the cat for 0.53 s.
  a->transform().SetPosition({-3 - a->Speed * 0.56f, 0.4f, bank + 1.5f});
  b->transform().SetPosition({-3 + a->Speed * 0.53f + b->Speed * 1.22f, 0.4f, bank + 4.5f});
  Hold(0, 1);
  std::vector<GameObject*> rides;
  bool wet = false;
  ASSERT_TRUE(SecondsUntil(3, [&] {
    GameObject* h = Cat()->horse ? &Cat()->horse->gameObject() : nullptr;
    if (h && (rides.empty() || rides.back() != h)) rides.push_back(h);
    wet = wet || Cat()->InWater();
    return CatPos().z > bank + 6.5f;
  }));
  EXPECT_FALSE(wet);
  ASSERT_EQ(rides.size(), 2u);
  EXPECT_EQ(rides[0]->parent(), &a->gameObject());
  EXPECT_EQ(rides[1]->parent(), &b->gameObject());
  EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(MissionType::踩上浮木), 2);
  EXPECT_EQ(Death(), "");
}

TEST_F(RiverScenario, AnAlligatorOrHippoBitesASwimmerToDeath) {
  struct Case {
    const char* animal;
    const char* death;
    MissionType ride;
  } cases[] = {{"Alligator", "被鳄鱼咬死", MissionType::踩上鳄鱼背},
               {"HeMa", "被河马咬死", MissionType::踩上河马背}};
  for (const Case& c : cases) {
    StartAtTheBank();
    LongBreath();
    LayRiver(-1, true);
    Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.5, "stick": [0, 0]}])");
    ASSERT_TRUE(SecondsUntil(2, [&] { return Cat()->InWater(); }));
    Seconds(0.5f);
    GameObject* beast = Place(c.animal, {CatPos().x - 5, 0.4f, CatPos().z});
    ASSERT_TRUE(beast);
    auto* animal = beast->GetComponent<Alligator>();
    animal->Born(true, 6);
    ASSERT_TRUE(SecondsUntil(2, [&] { return !Cat()->isAlive; })) << c.animal;
    EXPECT_EQ(Death(), c.death);
    EXPECT_TRUE(animal->anima->GetCurrentAnimatorStateInfo(0).IsName("Bite"));
    // The body hangs in the mouth and swims on with the animal.
    EXPECT_EQ(Cat()->myBody->parent(), &animal->MousePos->gameObject());
    EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(c.ride), 0);
    TearDown();
    trace.clear();
    SetUp();
  }
}

TEST_F(RiverScenario, AnAlligatorEatsTheCarriedChickenInsteadAndTheNextBiteKills) {
  StartAtTheBank();
  LongBreath();
  LayRiver(-1, true);
  GameObject* chicken = Place("叮咚鸡", CatPos() + glm::vec3(5, 0, 0));
  ASSERT_TRUE(chicken);
  Cat()->GetJi(*chicken->GetComponent<::Ji>());
  ASSERT_TRUE(Cat()->HaveJi());
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.5, "stick": [0, 0]}])");
  ASSERT_TRUE(SecondsUntil(2, [&] { return Cat()->InWater(); }));
  Seconds(0.5f);
  GameObject* beast = Place("Alligator", {CatPos().x - 5, 0.4f, CatPos().z});
  auto* animal = beast->GetComponent<Alligator>();
  animal->Born(true, 6);
  ASSERT_TRUE(SecondsUntil(2, [&] { return !Cat()->HaveJi(); }));
  EXPECT_TRUE(Cat()->isAlive);
  EXPECT_EQ(animal->ji.Get(), chicken->GetComponent<::Ji>());
  EXPECT_EQ(chicken->parent(), &animal->MousePos->gameObject());
  glm::vec3 safe = animal->SafePos->position();
  EXPECT_NEAR(CatPos().x, safe.x, 0.5f);
  EXPECT_NEAR(CatPos().z, safe.z, 0.5f);
  Seconds(1);
  EXPECT_TRUE(Cat()->isAlive);
  EXPECT_EQ(Death(), "");
  // Back in front of the same animal, with no chicken left.
  beast->transform().SetPosition({CatPos().x - 4, 0.4f, CatPos().z});
  ASSERT_TRUE(SecondsUntil(2, [&] { return !Cat()->isAlive; }));
  EXPECT_EQ(Death(), "被鳄鱼咬死");
  // Given back, the animal gives back the chicken it holds.
  animal->BeRecyle();
  EXPECT_FALSE(chicken->activeSelf());
}

TEST_F(RiverScenario, ADashingCatPassesThroughAnAlligatorsMouth) {
  StartAtTheBank();
  LongBreath();
  LayRiver(-1, true);
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.5, "stick": [0, 0]}])");
  ASSERT_TRUE(SecondsUntil(2, [&] { return Cat()->InWater(); }));
  Seconds(0.5f);
  Cat()->DashTime = 5;  // a long dash covers the whole pass
  Cat()->Dash();
  GameObject* beast = Place("Alligator", {CatPos().x - 4, 0.4f, CatPos().z});
  beast->GetComponent<Alligator>()->Born(true, 9);
  Seconds(1.2f);
  EXPECT_TRUE(Cat()->isAlive);
  EXPECT_EQ(Death(), "");
}

TEST_F(RiverScenario, ATurtleIsFootingOnlyWhileItRests) {
  StartAtTheBank();
  GuiGui* turtle = nullptr;
  for (int i = 0; i < 200 && !turtle; ++i) {
    River& stones = LayRiver(2, true);
    for (auto& s : stones.stoneList)  // one in the open middle of the river
      if (!turtle && std::abs(s->transform().position().x) < 9) turtle = s->GetComponent<GuiGui>();
    if (!turtle) {
      stones.Reycle();
      round->CurrentBoradDistance = bank;
    }
  }
  ASSERT_TRUE(turtle);
  Cat()->transform().SetPosition({turtle->transform().position().x, 0.8f, bank - 1});
  ASSERT_TRUE(SecondsUntil(
      2, [&] { return turtle->anima->GetCurrentAnimatorStateInfo(0).IsName("Idle"); }));
  Drive(R"([{"at": 0, "stick": [0, 1]}, {"at": 0.55, "stick": [0, 0]}])");
  ASSERT_TRUE(SecondsUntil(
      1, [&] { return turtle->anima->GetCurrentAnimatorStateInfo(0).IsName("Shake"); }));
  EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(MissionType::踩上龟背), 1);
  EXPECT_FALSE(Cat()->InWater());
  EXPECT_NEAR(CatPos().y, 0.8f, 0.1f);  // standing on its back
  // It shakes, sinks, and the cat is in the water.
  ASSERT_TRUE(SecondsUntil(3, [&] { return Cat()->InWater(); }));
  EXPECT_TRUE(turtle->anima->GetCurrentAnimatorStateInfo(0).IsName("Sink") ||
              turtle->anima->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  EXPECT_FLOAT_EQ(Info().GetMissionAddtionByType(MissionType::踩上龟背), 1);
  EXPECT_EQ(Death(), "");
}

TEST_F(RiverScenario, PickUpsOnARiverLieOnlyOnItsStonesAndTurtles) {
  StartAtTheBank();
  std::vector<River*> stones;
  int items = 0;
  for (int i = 0; i < 16; ++i) {
    River& r = LayRiver(i % 2 == 0 ? 2 : i % 3 - 1, i % 4 < 2);
    stones.push_back(&r);
  }
  Seconds(1);  // let them settle
  for (River* r : stones) {
    std::vector<ItemBase*> found;
    r->gameObject().GetComponentsInChildren<ItemBase>(found, false);
    if (r->Type != 2) {
      EXPECT_TRUE(found.empty()) << r->Type;
    }
    for (ItemBase* item : found) {
      glm::vec3 p = item->transform().position();
      GameObject* foothold = nullptr;
      for (auto& s : r->stoneList) {
        glm::vec3 w = s->transform().position();
        if (std::abs(w.x - p.x) < 0.9f && std::abs(w.z - p.z) < 0.9f) foothold = s.Get();
      }
      ASSERT_TRUE(foothold) << item->gameObject().name();
      if (foothold->GetComponent<GuiGui>()) {
        // On a turtle's back it sinks and surfaces with the turtle, never falling off.
        bool onTurtle = false;
        for (Transform* t = item->transform().parent(); t; t = t->parent())
          onTurtle = onTurtle || t == &foothold->transform();
        EXPECT_TRUE(onTurtle) << item->gameObject().name();
      } else {
        EXPECT_GT(p.y, -0.1f);  // on the stone, never in the water
      }
      ++items;
    }
  }
  EXPECT_GT(items, 0);
}

TEST_F(RiverScenario, TheTraceShowsRiverLanesLaid) {
  StartAtTheBank();
  LayRiver(0, true);
  Frames(2);
  bool seen = false;
  for (auto& line : trace) seen = seen || line.dump().find("\"River\"") != std::string::npos;
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace lc::test

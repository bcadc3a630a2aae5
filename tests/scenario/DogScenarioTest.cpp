// Dogs in the assembled game: spawned by the run when the cat walks into a ground area, they run
// at it over the map's navigation mesh round its obstacles and bite it to death; they take a
// carried chicken instead and eat it, back off from the hiss, die under cars, in shock areas,
// below the world, in the cat-tree blast and with their lane, and go back to their pools once.
#include <algorithm>
#include <set>

#include "creatures/Dog.h"
#include "creatures/ElectricBox.h"
#include "items/Ji.h"
#include "lanes/Car.h"
#include "lanes/CarBorn.h"
#include "lanes/GroundArea.h"
#include "platform/core/Layers.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "resources/AudioBoy.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class DogScenario : public ScenarioTest {
 protected:
  RoundControl& Round() { return *RoundControl::Instance; }

  /// Lays `map` at the end of the stream, as a ground block does.
  GroundArea& Lay(const std::string& map) {
    auto* area = dynamic_cast<GroundArea*>(Round().CreateLine(map, false));
    EXPECT_TRUE(area) << map;
    return *area;
  }
  /// Puts the cat at `pos` standing still.
  void PutCat(glm::vec3 pos) {
    Cat()->transform().SetPosition(pos);
    if (auto* body = Cat()->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0));
  }
  /// Walks the cat over the near edge of `area` until the run knows it is inside, then stops it
  /// at `spot` (area coordinates).
  void EnterAt(GroundArea& area, glm::vec3 spot) {
    const glm::vec3 o = area.transform().position();
    PutCat({o.x + spot.x, 0.8f, o.z - 1});
    Hold(0, 1);
    ASSERT_TRUE(SecondsUntil(2, [&] { return Round().currentArea.Get() == &area; }));
    Hold(0, 0);
    PutCat(o + spot + glm::vec3(0, 0.8f, 0));
  }
  /// A dog of the selected skin made by the run at `pos`, as its dog task does.
  Dog& SpawnDog(glm::vec3 pos) {
    const size_t before = Round().DogList.size();
    Round().CreateDog(pos);
    EXPECT_EQ(Round().DogList.size(), before + 1);
    return *dynamic_cast<Dog*>(Round().DogList.back().Get());
  }
  Dog* FirstDog() {
    return Round().DogList.empty() ? nullptr : dynamic_cast<Dog*>(Round().DogList[0].Get());
  }
  /// The state of the dog `name` in the trace's last frame; empty when not listed.
  std::string TracedState(const std::string& name) const {
    if (trace.empty()) return {};
    for (auto& d : trace.back()["dogs"])
      if (d["name"] == name) return d["state"].get<std::string>();
    return {};
  }
  static bool InsideObstacle(glm::vec3 p) {
    static const uint32_t solid = Layers::GetMask({"Block", "Building"});
    for (Collider* c : Physics::OverlapSphere(p + glm::vec3(0, 0.4f, 0), 0.05f, solid, false))
      if (!c->isTrigger) return true;
    return false;
  }
  float Mission(MissionType t) { return Info().GetMissionAddtionByType(t); }
  int Pooled(const GameObject& o) {
    auto& pool = ResControl::instance->pools[o.name()];
    return static_cast<int>(
        std::count_if(pool.begin(), pool.end(), [&](auto& ref) { return ref.Get() == &o; }));
  }
};

// Picks a spot of `area` (area coordinates) that is open floor where an obstacle stands across
// the straight line from the dog spawn point, at least half a metre either side of it, so a
// dog can only reach the spot by stepping aside.
glm::vec3 SpotBehindAnObstacle(GroundArea& area) {
  const glm::vec3 o = area.transform().position();
  const glm::vec3 spawn = area.DogCreatePos->position() + glm::vec3(0, 0.5f, 0);
  const uint32_t solid = Layers::GetMask({"Block", "Building"});
  std::vector<RaycastHit> hits;
  for (float dz = 4; dz < static_cast<float>(area.Width) - 4; dz += 1.5f)
    for (float dx = -24; dx <= 24; dx += 1.5f) {
      const glm::vec3 spot = o + glm::vec3(dx, 0.5f, dz);
      const float d = glm::distance(spot, spawn);
      if (d < 12 || d > 35) continue;
      if (!Physics::OverlapSphere(spot, 1.0f, solid, false).empty()) continue;
      const glm::vec3 side = glm::normalize(glm::cross(spot - spawn, glm::vec3(0, 1, 0)));
      bool blocked = true;
      for (float off : {-0.5f, 0.0f, 0.5f}) {
        Physics::RaycastAll(spawn + side * off, spot - spawn, d, solid, false, hits);
        blocked = blocked && !hits.empty();
      }
      if (blocked) return {dx, 0, dz};
    }
  ADD_FAILURE() << "no spot behind an obstacle";
  return {0, 0, 10};
}

/// How far `p` lies from the line through `a` and `b`, on the ground plane.
float OffLine(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
  glm::vec2 v(p.x - a.x, p.z - a.z);
  return std::abs(d.x * v.y - d.y * v.x);
}

TEST_F(DogScenario, ADogComesSixSecondsAfterTheCatEntersRunsRoundObstaclesAndBitesItToDeath) {
  StartRun();
  GroundArea& park = Lay("Map_Park");
  const glm::vec3 spot = SpotBehindAnObstacle(park);
  EnterAt(park, spot);
  const int entered = static_cast<int>(trace.size());
  ASSERT_TRUE(SecondsUntil(7, [&] { return FirstDog() != nullptr; }));
  EXPECT_NEAR((static_cast<int>(trace.size()) - entered) / 60.0f, 6, 0.2f);
  Dog& dog = *FirstDog();
  EXPECT_EQ(dog.gameObject().name(), "Dog0");
  EXPECT_LT(glm::distance(dog.transform().position(), park.DogCreatePos->position()), 1.0f);

  const glm::vec3 from = dog.transform().position(), to = CatPos();
  float aside = 0;
  bool chased = false, inside = false;
  ASSERT_TRUE(SecondsUntil(20, [&] {
    const glm::vec3 p = dog.transform().position();
    aside = std::max(aside, OffLine(p, from, to));
    inside = inside || InsideObstacle(p);
    chased = chased || TracedState("Dog0") == "chasing";
    return !Death().empty();
  })) << "the dog never reached the cat";
  EXPECT_EQ(Death(), "被狗咬死");
  EXPECT_TRUE(chased);
  EXPECT_FALSE(inside) << "the dog ran through an obstacle";
  EXPECT_GT(aside, 0.8f) << "the straight line was blocked";
  // The dog stands holding the dead cat's body in its mouth.
  EXPECT_EQ(TracedState("Dog0"), "holding");
  EXPECT_EQ(Cat()->myBody->parent(), &dog.MousePos->gameObject());
}

TEST_F(DogScenario, ADogTakesTheCarriedChickenEatsItForThreeSecondsThenBites) {
  StartRun();
  GroundArea& park = Lay("Map_SmallPark");
  EnterAt(park, {0, 0, 15});
  GameObject* chicken = Place("叮咚鸡", CatPos() + glm::vec3(5, 0, 0));
  ASSERT_TRUE(chicken);
  Cat()->GetJi(*chicken->GetComponent<::Ji>());
  Dog& dog = SpawnDog(CatPos() + glm::vec3(-6, -0.8f, 0));
  ASSERT_TRUE(SecondsUntil(3, [&] { return !Cat()->HaveJi(); }));
  EXPECT_EQ(dog.ji.Get(), chicken->GetComponent<::Ji>());
  EXPECT_EQ(chicken->parent(), &dog.MousePos->gameObject());
  EXPECT_EQ(TracedState("Dog0"), "eating");
  const int taken = static_cast<int>(trace.size());
  // The cat stays right in its mouth: unharmed while the dog eats, bitten once it has done.
  ASSERT_TRUE(SecondsUntil(5, [&] { return !Death().empty(); }));
  EXPECT_EQ(Death(), "被狗咬死");
  EXPECT_NEAR((static_cast<int>(trace.size()) - taken) / 60.0f, 3, 0.15f);
  EXPECT_FALSE(chicken->activeSelf()) << "the eaten chicken went back to its pool";
}

TEST_F(DogScenario, AHissStopsTheDogForTwoSecondsASecondSetsOneAndAHalfAndItStaysSilent) {
  StartRun();
  GroundArea& park = Lay("Map_SmallPark");
  EnterAt(park, {0, 0, 15});
  Dog& dog = SpawnDog(CatPos() + glm::vec3(-9, -0.8f, 0));
  const float missions = Mission(MissionType::震慑大狗);
  // It barks half a second into its life.
  Seconds(0.4f);
  EXPECT_FALSE(dog.AB.Get());
  Seconds(0.2f);
  ASSERT_TRUE(dog.AB.Get());
  EXPECT_EQ(dog.AB->PlayList, std::vector<std::string>{dog.bark});
  EXPECT_EQ(TracedState("Dog0"), "chasing");

  Drive(R"([{"at": 0, "press": "Hiss"}, {"at": 0.1, "release": "Hiss"}])");
  ASSERT_TRUE(SecondsUntil(0.2f, [&] { return TracedState("Dog0") == "repelled"; }));
  const int hissed = static_cast<int>(trace.size());
  EXPECT_TRUE(dog.dispelPs->activeSelf());
  EXPECT_FALSE(dog.AB.Get()) << "its bark stops";
  const glm::vec3 held = dog.transform().position();
  Seconds(1);
  EXPECT_LT(glm::distance(dog.transform().position(), held), 0.05f) << "a repelled dog stands";
  dog.GetDispel();  // a second hiss during the repel
  EXPECT_FLOAT_EQ(dog.dispelTimer, 1.5f);
  EXPECT_EQ(Mission(MissionType::震慑大狗), missions + 2);

  ASSERT_TRUE(SecondsUntil(2, [&] { return TracedState("Dog0") != "repelled"; }));
  EXPECT_NEAR((static_cast<int>(trace.size()) - hissed) / 60.0f, 2.5f, 0.1f);
  // It runs at the cat again at once, and silently.
  Frames(2);
  EXPECT_FALSE(dog.dispelPs->activeSelf());
  EXPECT_EQ(TracedState("Dog0"), "chasing");
  ASSERT_TRUE(SecondsUntil(3, [&] { return !Death().empty(); }));
  EXPECT_EQ(Death(), "被狗咬死");
  EXPECT_FALSE(dog.AB.Get());
}

/// A dog on a map that stands where it is: it does not see the cat.
class DogDeathScenario : public DogScenario {
 protected:
  Dog& LoneDog() {
    StartRun();
    CatControl::invulnerable = true;
    park = &Lay("Map_SmallPark");
    return Blind(SpawnDog(park->transform().position() + glm::vec3(0, 0, 15)));
  }
  static Dog& Blind(Dog& dog) {
    dog.AlertRange = 0;
    return dog;
  }
  void TearDown() override {
    CatControl::invulnerable = false;
    DogScenario::TearDown();
  }
  GroundArea* park = nullptr;
};

TEST_F(DogDeathScenario, ACarKillsADogThatLiesDeadForASecondAndAHalfThenLeavesTheList) {
  Dog& dog = LoneDog();
  const float hits = Mission(MissionType::狗被车撞);
  GameObject* car = Place("veh_car1", dog.transform().position() + glm::vec3(-12, 0, 0));
  ASSERT_TRUE(car);
  car->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  car->GetComponent<Car>()->Born(12, 5);
  ASSERT_TRUE(SecondsUntil(2, [&] { return !dog.IsActive(); }));
  EXPECT_EQ(TracedState("Dog0"), "dead");
  EXPECT_EQ(Mission(MissionType::狗被车撞), hits + 1);
  const int died = static_cast<int>(trace.size());
  ASSERT_TRUE(SecondsUntil(2, [&] { return Round().DogList.empty(); }));
  EXPECT_NEAR((static_cast<int>(trace.size()) - died) / 60.0f, 1.5f, 0.05f);
  EXPECT_FALSE(dog.gameObject().activeSelf());
  EXPECT_EQ(Pooled(dog.gameObject()), 1);
}

TEST_F(DogDeathScenario, DeadDogsAreHandedOutAgainSoALongRunMakesNoNewDogs) {
  Dog& first = LoneDog();
  const std::string skin = Info().GetCurrentDogSkinID();
  std::vector<Dog*> all;
  World::Get().FindObjectsOfType<Dog>(all, true);
  const size_t made = all.size();
  // More deaths than the pools hold spare dogs: each new dog must be an old one again.
  std::set<Dog*> lived{&first};
  Dog* dog = &first;
  for (int life = 1; life <= 8; ++life) {
    dog->DeadNormal();
    ASSERT_TRUE(SecondsUntil(2, [&] { return Round().DogList.empty(); })) << life;
    EXPECT_EQ(dog->gameObject().name(), skin) << "back in the pool of its skin";
    EXPECT_EQ(Pooled(dog->gameObject()), 1);
    dog = &Blind(SpawnDog(park->transform().position() + glm::vec3(0, 0, 15)));
    lived.insert(dog);
    EXPECT_EQ(dog->gameObject().name(), "Dog" + std::to_string(life)) << "named in spawn order";
    EXPECT_TRUE(dog->IsActive());
  }
  all.clear();
  World::Get().FindObjectsOfType<Dog>(all, true);
  EXPECT_EQ(all.size(), made);
  EXPECT_LT(lived.size(), 9u) << "some dog lived twice";
  Frames(2);
  EXPECT_EQ(TracedState("Dog8"), "hunting");
}

TEST_F(DogDeathScenario, ADogBarksHalfASecondIntoItsLifeThenEveryThreeToFiveSeconds) {
  Dog& dog = LoneDog();
  std::vector<float> barks;
  const AudioBoy* last = nullptr;
  bool playing = false;
  for (int f = 1; f <= 20 * 60; ++f) {
    Frames(1);
    const AudioBoy* boy = dog.AB.Get();
    const bool now = boy && boy->isPlayling();
    if (now && (!playing || boy != last)) {
      barks.push_back(f / 60.0f);
      EXPECT_EQ(boy->gameObject().parent(), &dog.gameObject()) << "a bark sounds at the dog";
      EXPECT_EQ(boy->PlayList, std::vector<std::string>{dog.bark});
    }
    playing = now;
    last = boy;
  }
  ASSERT_GE(barks.size(), 4u);
  EXPECT_NEAR(barks[0], 0.5f, 0.05f);
  for (size_t i = 1; i < barks.size(); ++i) {
    EXPECT_GE(barks[i] - barks[i - 1], 3.0f - 0.02f);
    EXPECT_LT(barks[i] - barks[i - 1], 5.0f + 0.02f);
  }
}

TEST_F(DogDeathScenario, ADogHissedAtBeforeItsFirstBarkStaysSilentUntilItHasEaten) {
  Dog& dog = LoneDog();
  Frames(10);
  dog.GetDispel();
  for (int f = 0; f < 8 * 60; ++f) {
    Frames(1);
    ASSERT_FALSE(dog.AB.Get()) << "barked " << f / 60.0f << " s after the hiss";
  }
  GameObject* chicken = Place("叮咚鸡", dog.transform().position() + glm::vec3(0, 0, 3));
  ASSERT_TRUE(chicken);
  Cat()->GetJi(*chicken->GetComponent<::Ji>());
  dog.CatachJi(*Cat());
  EXPECT_TRUE(SecondsUntil(3.2f, [&] { return dog.AB.Get() != nullptr; })) << "fed, it barks";
}

TEST_F(DogDeathScenario, StoppingABarkLeavesAlonePlayersThatEndedAndPlayForOthersNow) {
  Dog& dog = LoneDog();
  ASSERT_TRUE(SecondsUntil(1, [&] { return dog.AB.Get() && dog.AB->isPlayling(); }));
  AudioBoy* bark = dog.AB.Get();
  ASSERT_TRUE(SecondsUntil(2, [&] { return !bark->gameObject().activeSelf(); }))
      << "a bark goes back to the pools when its clip ends";
  // Sounds of others take players from the pools until one gets the bark's old player.
  AudioBoy* reused = nullptr;
  for (int i = 0; i < 40 && !reused; ++i) {
    AudioBoy* boy = ResControl::instance->PlayASound({"狗死1"}, true, false);
    boy->Play();
    if (boy == bark) reused = boy;
  }
  ASSERT_TRUE(reused);
  dog.stopBarking();
  EXPECT_TRUE(reused->isPlayling());
  EXPECT_TRUE(reused->gameObject().activeSelf());
  dog.Dead(0);
  EXPECT_TRUE(reused->isPlayling()) << "nor does a death";
}

TEST_F(DogDeathScenario, AnOpenShockAreaElectrocutesADogAndTheChickenItEatsGoesBack) {
  Dog& dog = LoneDog();
  GameObject* chicken = Place("叮咚鸡", dog.transform().position() + glm::vec3(0, 0, 3));
  ASSERT_TRUE(chicken);
  Cat()->GetJi(*chicken->GetComponent<::Ji>());
  dog.CatachJi(*Cat());
  Frames(1);
  EXPECT_EQ(TracedState("Dog0"), "eating");
  GameObject* box = Place("ElectricBox", dog.transform().position() + glm::vec3(1.5f, 0, 0));
  ASSERT_TRUE(box);
  Frames(5);
  EXPECT_TRUE(dog.IsActive()) << "a closed box is harmless";
  box->GetComponent<ElectricBox>()->OpenArea();
  ASSERT_TRUE(SecondsUntil(1, [&] { return !dog.IsActive(); }));
  EXPECT_EQ(TracedState("Dog0"), "dead");
  int sparks = 0;
  for (auto& o : ResControl::instance->activeObjectList)
    if (o && o->name() == "电击特效" && o->activeSelf() &&
        glm::distance(o->transform().position(), dog.transform().position()) < 0.1f)
      ++sparks;
  EXPECT_EQ(sparks, 1);
  EXPECT_FALSE(chicken->activeSelf()) << "a dog that dies eating gives the chicken back";
  EXPECT_FALSE(dog.ji.Get());
  EXPECT_TRUE(SecondsUntil(2, [&] { return Round().DogList.empty(); }));
}

TEST_F(DogDeathScenario, ADogBelowTheWorldDiesOnceAndGoesASecondAndAHalfLater) {
  Dog& dog = LoneDog();
  dog.transform().SetPosition({300, -6, 300});  // off every mesh, so nothing puts it back
  Frames(2);
  EXPECT_EQ(TracedState("Dog0"), "dead");
  EXPECT_TRUE(SecondsUntil(1.6f, [&] { return Round().DogList.empty(); }));
  Seconds(1);
  EXPECT_EQ(Pooled(dog.gameObject()), 1);
}

TEST_F(DogDeathScenario, RecyclingTheLaneTakesItsDogsAtOnceAndADyingDogIsGivenBackOnce) {
  Dog& alive = LoneDog();
  Dog& dying = Blind(SpawnDog(park->transform().position() + glm::vec3(6, 0, 10)));
  Dog& elsewhere = Blind(SpawnDog(park->transform().position() + glm::vec3(0, 0, -40)));
  dying.DeadNormal();  // lying dead, its countdown running
  Frames(30);
  park->Reycle();
  EXPECT_FALSE(alive.gameObject().activeSelf());
  EXPECT_FALSE(dying.gameObject().activeSelf());
  EXPECT_TRUE(elsewhere.IsActive()) << "only the dogs standing on the lane";
  ASSERT_EQ(Round().DogList.size(), 1u);
  EXPECT_EQ(Pooled(dying.gameObject()), 1);

  // Spawned from its pool again before the old countdown would have ended, it lives on.
  bool again = false;
  for (int i = 0; i < 8 && !again; ++i)
    again = &Blind(SpawnDog(park->transform().position() + glm::vec3(0, 0, -30))) == &dying;
  ASSERT_TRUE(again);
  Seconds(2);
  EXPECT_TRUE(dying.IsActive());
  EXPECT_TRUE(dying.gameObject().activeSelf());
  EXPECT_EQ(Pooled(dying.gameObject()), 0);
}

TEST_F(DogScenario, ACatTreeBlowsUpEveryDogWithinFortyMetresForTenSeconds) {
  StartRun();
  CatControl::invulnerable = true;
  GroundArea& park = Lay("Map_Park");
  EnterAt(park, {0, 0, 10});
  const glm::vec3 o = park.transform().position();
  Dog& near = SpawnDog(o + glm::vec3(20, 0, 30));
  Dog& far = SpawnDog(o + glm::vec3(0, 0, 58));
  far.transform().SetPosition(CatPos() + glm::vec3(0, 0, 100));  // off the map: it stays there
  GameObject* tree = Place("耄爬架", CatPos() + glm::vec3(0, -0.8f, 0));
  ASSERT_TRUE(tree);
  const glm::vec3 spot = tree->transform().position();
  ASSERT_TRUE(SecondsUntil(0.5f, [&] { return !near.gameObject().activeSelf(); }));
  EXPECT_TRUE(TracedState(near.gameObject().name()).empty()) << "out of the run's list";
  EXPECT_TRUE(far.IsActive());
  int blasts = 0, trees = 0;
  for (auto& obj : ResControl::instance->activeObjectList) {
    if (obj && obj->name() == "狗狗爆炸" && obj->activeSelf()) ++blasts;
    if (obj && obj->name() == "MaoPaJiaPs" && obj->activeSelf()) ++trees;
  }
  EXPECT_EQ(blasts, 1);
  EXPECT_EQ(trees, 1);
  // A dog coming within 40 m during the event is blown up too, round the tree's spot.
  Seconds(3);
  far.transform().SetPosition(spot + glm::vec3(0, 0, 39));
  ASSERT_TRUE(SecondsUntil(1, [&] { return !far.IsActive(); }));
  CatControl::invulnerable = false;
}

/// Maps laid as a ground block lays them, between road triples, with dogs made by the run.
class DogRoadScenario : public DogScenario {
 protected:
  void TearDown() override {
    CatControl::invulnerable = false;
    DogScenario::TearDown();
  }
  /// A road triple: road, divider strip, road.
  std::vector<LineBase*> LayRoad() {
    return {Round().CreateLine("CarLine", false), Round().CreateLine("CarRoadBorad", false),
            Round().CreateLine("CarLine", false)};
  }
  /// A road triple, `map`, and the road triple ahead of it.
  GroundArea& LayBetweenRoads(const std::string& map) {
    LayRoad();
    GroundArea& area = Lay(map);
    ahead = LayRoad();
    return area;
  }
  /// The first dog of the run still alive, once the run has made one.
  Dog* LiveDog() {
    for (auto& ref : Round().DogList)
      if (auto* dog = dynamic_cast<Dog*>(ref.Get()); dog && dog->IsActive()) return dog;
    return nullptr;
  }
  /// Walks (or runs) the cat along z until it passes `z`, then stops it.
  void WalkTo(float z, bool run = false) {
    const float sign = z > CatPos().z ? 1.0f : -1.0f;
    Drive(std::string("[{\"at\": 0, \"stick\": [0, ") + (sign > 0 ? "1" : "-1") + "]}" +
          (run ? ", {\"at\": 0, \"press\": \"Run\"}" : "") + "]");
    EXPECT_TRUE(SecondsUntil(8, [&] { return (CatPos().z - z) * sign > 0; }))
        << "the cat never reached z " << z << " (at " << CatPos().x << ", " << CatPos().y << ", "
        << CatPos().z << ")";
    Drive(R"([{"at": 0, "stick": [0, 0]}, {"at": 0, "release": "Run"}])");
  }
  std::vector<LineBase*> ahead;
};

class DogRoadOnEveryMap : public DogRoadScenario,
                          public testing::WithParamInterface<std::string> {};

// The cat comes into the map, the run's dog comes for it, and the cat runs back out over the
// road in front of the map to wait on its far lane (it cannot die, so the cars pass through it):
// the dog follows it onto the road, a car kills the dog there, and the mission counts it.
TEST_P(DogRoadOnEveryMap, ADogThatChasesTheCatOntoTheRoadIsKilledByACarAndCounted) {
  const std::string map = GetParam();
  StartRun();
  CatControl::invulnerable = true;
  GroundArea& area = LayBetweenRoads(map);
  const float z = area.transform().position().z;
  // Not far in: the barrier behind the cat follows it, about 9 m back from the farthest it went.
  EnterAt(area, {0, 0, 2});
  ASSERT_TRUE(SecondsUntil(8, [&] { return LiveDog() != nullptr; })) << map;
  Dog& dog = *LiveDog();
  // Out of the map once the dog is on its way, before it can reach the cat.
  ASSERT_TRUE(
      SecondsUntil(12, [&] { return glm::distance(dog.transform().position(), CatPos()) < 20; }))
      << map << ": the dog is " << dog.State() << " at " << dog.transform().position().x << ", "
      << dog.transform().position().z - area.transform().position().z;
  WalkTo(z - 5.5f, true);
  const float hits = Mission(MissionType::狗被车撞);
  float nearest = 1e9f;
  ASSERT_TRUE(SecondsUntil(30,
                           [&] {
                             nearest = std::min(nearest, dog.transform().position().z - z);
                             return !dog.IsActive();
                           }))
      << map << ": the dog came within " << nearest << " m of the map's near edge";
  EXPECT_EQ(Mission(MissionType::狗被车撞), hits + 1) << map << ": not a car";
  EXPECT_EQ(TracedState(dog.gameObject().name()), "dead") << map;
  EXPECT_LT(dog.transform().position().z, z - 0.5f) << map << ": it died on the road";
}

INSTANTIATE_TEST_SUITE_P(Maps, DogRoadOnEveryMap, testing::ValuesIn(kMaps),
                         [](const auto& info) { return info.param.substr(4); });

// A cat that crosses the road into the next map is not followed there: the dog runs onto the
// road after it, stops short of the next map's floor, and goes back into its own map to wait.
TEST_F(DogRoadScenario, ACatThatCrossesTheRoadIntoTheNextMapLeavesTheDogBehind) {
  StartRun();
  GroundArea& park = LayBetweenRoads("Map_SmallPark");
  GroundArea& next = Lay("Map_Park");
  for (LineBase* lane : ahead)  // no traffic: what holds the dog back is its map, not a car
    if (auto* road = dynamic_cast<CarBorn*>(lane)) {
      road->cts.Cancel();
      std::vector<Car*> cars;
      road->gameObject().GetComponentsInChildren<Car>(cars, false);
      for (Car* car : cars) car->BeRecyle();
    }
  const float z0 = park.transform().position().z, z1 = z0 + static_cast<float>(park.Width);
  const float zNext = next.transform().position().z;
  EnterAt(park, {-20, 0, 26});
  ASSERT_TRUE(SecondsUntil(8, [&] { return LiveDog() != nullptr; }));
  Dog& dog = *LiveDog();
  // The cat waits on the divider strip until the dog is close, then runs into the next map.
  WalkTo(z1 + 3.5f);
  ASSERT_TRUE(
      SecondsUntil(10, [&] { return glm::distance(dog.transform().position(), CatPos()) < 6; }));
  WalkTo(zNext + 5, true);
  float farthest = -1e9f;
  bool onRoad = false;
  for (int i = 0; i < 6 * 60; ++i) {
    Frames(1);
    const float dz = dog.transform().position().z;
    farthest = std::max(farthest, dz);
    onRoad = onRoad || dz > z1 + 0.5f;
  }
  EXPECT_TRUE(Death().empty()) << "the cat was caught: " << Death();
  EXPECT_TRUE(onRoad) << "the dog never followed the cat onto the road";
  EXPECT_LT(farthest, zNext) << "the dog set foot in the next map";
  ASSERT_TRUE(dog.IsActive());
  const float dz = dog.transform().position().z;
  EXPECT_GT(dz, z0);
  EXPECT_LT(dz, z1) << "the dog waits inside its own map";
}

// Where the lanes round a map are no road (a hand-laid map amid the stream's grass), the dogs'
// floor ends at the map's edges as before.
TEST_F(DogRoadScenario, WithoutARoadInFrontTheDogStaysOnItsMap) {
  StartRun();
  for (int i = 0; i < 2; ++i) Round().CreateLine("GrassLine01", false);
  GroundArea& park = Lay("Map_SmallPark");
  Round().CreateLine("GrassLine01", false);
  const float z0 = park.transform().position().z;
  EnterAt(park, {0, 0, 6});
  ASSERT_TRUE(SecondsUntil(8, [&] { return LiveDog() != nullptr; }));
  Dog& dog = *LiveDog();
  CatControl::invulnerable = true;
  PutCat({0, 0.8f, z0 - 1.5f});  // on the grass in front of the map
  float nearest = 1e9f;
  for (int i = 0; i < 8 * 60; ++i) {
    Frames(1);
    nearest = std::min(nearest, dog.transform().position().z - z0);
  }
  EXPECT_GT(nearest, 0.3f) << "the dog left its map over grass";
}

// Dogs come out of the spawn point of each map and run at a cat by the near edge while every
// electric box of the map discharges: none comes into a shock area in its first six seconds
// (20 dogs a map, four at a time, the cat at five places along the edge).
TEST_P(DogRoadOnEveryMap, NoDogDiesWithinSixSecondsOfItsSpawn) {
  const std::string map = GetParam();
  StartRun();
  CatControl::invulnerable = true;
  GroundArea& area = Lay(map);
  const glm::vec3 o = area.transform().position();
  std::vector<ElectricBox*> boxes;
  area.gameObject().GetComponentsInChildren<ElectricBox>(boxes, false);
  int died = 0;
  std::string where;
  for (float x : {-24.0f, -12.0f, 0.0f, 12.0f, 24.0f}) {
    PutCat(o + glm::vec3(x, 0.8f, 2));
    std::vector<Dog*> pack;
    for (int i = 0; i < 4; ++i) pack.push_back(&SpawnDog(area.DogCreatePos->position()));
    for (int f = 0; f < 6 * 60; ++f) {
      for (ElectricBox* box : boxes)
        if (!box->Area->activeSelf()) box->Area->SetActive(true);
      Frames(1);
    }
    for (Dog* dog : pack) {
      if (!dog->IsActive()) {
        ++died;
        const glm::vec3 p = dog->transform().position() - o;
        where += " (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.z)) + ")";
      }
      dog->Dead(0);
    }
    Frames(1);
  }
  EXPECT_EQ(died, 0) << map << ": dogs died at" << where;
}

}  // namespace
}  // namespace lc::test

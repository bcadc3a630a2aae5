// The autopilot in the assembled game: it plays through the same controls as a player and
// gets somewhere, and a run it plays ends with a result it can report.
#include "lanes/LaneDescription.h"
#include "lanes/LineBase.h"
#include "roles/RunDog.h"
#include "scenario/ScenarioFixture.h"
#include "sim/Autopilot.h"

namespace lc::test {
namespace {

class AutopilotScenario : public ScenarioTest {};

TEST_F(AutopilotScenario, CrossesLanesThroughTheStickAndKeepsTheCatAlive) {
  // A seed of its own, so that the lanes it crosses do not change with content elsewhere.
  Random::InitState(1);
  StartRun();
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  // The stream's first blocks lie ahead of the starting grass; a cat standing still scores 0.
  Seconds(20);
  EXPECT_GT(RoundControl::Instance->playScore, 10) << "the autopilot hardly moved";
  float maxX = 0;
  for (auto& line : trace)
    maxX = std::max(maxX, std::abs(line["run"]["cat"]["pos"][0].get<float>()));
  EXPECT_LT(maxX, 31) << "left the playfield";
  EXPECT_TRUE(Cat()->isAlive || !Death().empty());
}

TEST_F(AutopilotScenario, RidesTheWoodOfTheFirstRiverAndReportsWhereItIs) {
  StartRun();
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  // This run's stream lays a river of floating wood a few lanes ahead.
  bool rode = false;
  SecondsUntil(30, [&] {
    if (CatControl* cat = Cat(); cat && cat->isAlive)
      if (const Transform* mount = cat->horse.Get())
        rode |= mount->gameObject().CompareTag("FloatingWood");
    return rode || !Cat() || !Cat()->isAlive;
  });
  EXPECT_TRUE(rode) << "never stepped onto the wood, at z " << CatPos().z << " " << Death();
  const std::string report = pilot.Report(3);
  for (const char* field : {"\"lane\":", "\"still\":", "\"stills\":"})
    EXPECT_NE(report.find(field), std::string::npos) << field << " in " << report;
}

class AutopilotMapScenario : public AutopilotScenario,
                             public ::testing::WithParamInterface<const char*> {};

// Each map walled and furnished its own way: the cat set down at its near edge finds the way
// round what stands in it (or through a pipe) to its far edge.
TEST_P(AutopilotMapScenario, FindsItsWayThroughAMap) {
  StartRun();
  CatControl::invulnerable = true;  // what is watched is the way, not what happens on it
  auto* map = dynamic_cast<LineBase*>(RoundControl::Instance->CreateLine(GetParam(), false));
  ASSERT_TRUE(map);
  const glm::vec3 o = map->transform().position();
  const float far = o.z + float(map->Width);
  Cat()->transform().SetPosition({o.x, 0.8f, o.z - 0.5f});
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  // Dogs are sent away as they come: a dog that catches a cat that cannot die holds it.
  const bool through = SecondsUntil(60, [&] {
    for (const Ref<RunDog>& dog : RoundControl::Instance->DogList)
      if (dog.Get() && dog->IsActive()) dog->Dead(0);
    // At its far edge: what lies beyond (a road framing the map, often) is another matter.
    return CatPos().z > far - 1;
  });
  CatControl::invulnerable = false;
  EXPECT_TRUE(through) << GetParam() << ": stopped at " << CatPos().x << ", " << CatPos().z - o.z
                       << " m in, of " << map->Width;
  EXPECT_LT(pilot.playing().longestStill, 10);
}

INSTANTIATE_TEST_SUITE_P(Maps, AutopilotMapScenario,
                         ::testing::Values("Map_Hospital", "Map_ParkingLot", "Map_Show",
                                           "Map_Harbor", "Map_MoviePark", "Map_Park",
                                           "Map_SmallPark", "Map_ConstructionSite"));

TEST_F(AutopilotScenario, ARunItPlaysToTheEndIsReportedWithItsScoreAndDeath) {
  StartRun();
  Autopilot pilot;
  Play([&] { pilot.Drive(); });
  Frames(1);
  // A death the autopilot did not choose: the run ends as any run would.
  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(5, [&] { return pilot.finished(); }));
  ASSERT_EQ(pilot.results().size(), 1u);
  EXPECT_EQ(pilot.results()[0].death, "饿死");
  EXPECT_EQ(pilot.results()[0].score, RoundControl::Instance->playScore);
  EXPECT_NE(pilot.Report(7).find("\"seed\":7"), std::string::npos);
}

TEST_F(AutopilotScenario, WithRestartItPlaysAgainFromTheDeathScreen) {
  StartRun();
  Autopilot pilot(Autopilot::Options{true});
  Play([&] { pilot.Drive(); });
  Frames(1);
  Ref<RoundControl> first = RoundControl::Instance;
  Cat()->Starve();
  ASSERT_TRUE(SecondsUntil(8, [&] {
    return !first.IsValid() && RoundControl::Instance.IsValid() && Cat() && Cat()->isAlive;
  })) << "no second run";
  EXPECT_EQ(pilot.results().size(), 1u);
  EXPECT_FALSE(pilot.finished());
}

}  // namespace
}  // namespace lc::test

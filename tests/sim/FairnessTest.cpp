// The fairness checker on the shipped game: every road, rail, grass, river and ground-area lane its
// stream lays can be crossed by the real cat at walking speed, and a cat that could not keep up
// is told so, lane kind by kind.
#include "scenario/ScenarioFixture.h"
#include "sim/Fairness.h"

namespace lc::test {
namespace {

class FairnessTest : public ScenarioTest {
 protected:
  FairnessChecker::Report Check(FairnessCat cat, int seeds) {
    FairnessChecker checker(*RoundControl::Instance, cat);
    FairnessChecker::Report report;
    for (int s = 1; s <= seeds; ++s) checker.CheckSeed(uint64_t(s), 3000, report);
    return report;
  }
  static FairnessCat RealCat(CatControl& c) {
    FairnessCat cat;
    cat.walkSpeed = c.moveSpeed;
    cat.swimSeconds = c.DefaultMaxPower / c.PowerLoseInWater;
    return cat;
  }
};

TEST_F(FairnessTest, EveryLaneOfTheShippedStreamCanBeWalkedOrSwumAcross) {
  StartRun();
  FairnessChecker::Report report = Check(RealCat(*Cat()), 6);
  EXPECT_EQ(report.seeds, 6);
  EXPECT_GT(report.blocks, 6 * 50);
  for (const char* kind : {"CarLine", "TrainRoad", "Grass", "CarRoadBorad", "River", "GroundArea"})
    EXPECT_GT(report.lanes[kind].lanes, 0) << kind << " never laid";
  for (const char* kind : {"CarLine", "TrainRoad", "Grass", "CarRoadBorad", "River", "GroundArea"})
    EXPECT_EQ(report.lanes[kind].unfair, 0) << FairnessChecker::Format(report);
  // Every lane kind of the stream has its rule.
  for (const auto& [kind, stats] : report.lanes)
    EXPECT_EQ(kind.rfind("unchecked", 0), std::string::npos) << kind;
}

struct SlowCatCase {
  const char* name;
  FairnessCat cat;
  const char* unfairKind;
};

class FairnessCatTest : public FairnessTest, public ::testing::WithParamInterface<SlowCatCase> {};

TEST_P(FairnessCatTest, ACatThatCannotKeepUpFindsTheLanesItCannotCross) {
  StartRun();
  FairnessChecker::Report report = Check(GetParam().cat, 2);
  const auto& stats = report.lanes[GetParam().unfairKind];
  EXPECT_GT(stats.unfair, 0) << FairnessChecker::Format(report);
  EXPECT_LT(stats.worst, 0);
  ASSERT_FALSE(report.unfair.empty());
  bool named = false;
  for (const auto& f : report.unfair) named |= f.kind == GetParam().unfairKind;
  EXPECT_TRUE(named);
  EXPECT_NE(FairnessChecker::Format(report).find("unfair: seed "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cats, FairnessCatTest,
    ::testing::Values(SlowCatCase{"Crawling", {0.5f, 0.6f, 0.9f, 30.5f, 8}, "CarLine"},
                      SlowCatCase{"Dawdling", {1.5f, 0.6f, 0.9f, 30.5f, 8}, "TrainRoad"},
                      SlowCatCase{"Wide", {4.5f, 40.0f, 0.9f, 30.5f, 8}, "Grass"},
                      SlowCatCase{"ShortOfBreath", {4.5f, 0.6f, 0.9f, 30.5f, 0.5f}, "River"},
                      SlowCatCase{"Broad", {4.5f, 16.0f, 0.9f, 30.5f, 8}, "GroundArea"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FairnessTest, ALaneKindWithoutARuleIsCountedAsUnchecked) {
  StartRun();
  FairnessChecker checker(*RoundControl::Instance, RealCat(*Cat()));
  // A rule that takes the road's lanes away from the road's own rule and judges nothing: a rule
  // given by kind replaces the kind's, and one that applies to nothing leaves lanes unchecked.
  checker.AddRule({"CarLine", [](const LaneDescription&) { return false; },
                   [](const LaneDescription&, std::span<const LaneDescription>,
                      const FairnessCat&) { return FairnessVerdict{}; }});
  FairnessChecker::Report report;
  checker.CheckSeed(1, 1000, report);
  EXPECT_EQ(report.lanes.count("CarLine"), 0u);
  EXPECT_GT(report.lanes["unchecked CarLine"].lanes, 0);
}

}  // namespace
}  // namespace lc::test

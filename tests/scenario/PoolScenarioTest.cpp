// The play scene fills its pools before the run from a table (PoolWarmUp). A template the lane
// stream can lay, park, float or throw that is missing from it has its copies made in the middle
// of play, one at a time, all run long. The names come from the running game's own lists (the
// pickers, the lane kinds' tables, the areas' cars and trash cans) wherever it keeps them.
#include <set>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "creatures/TrashCan.h"
#include "lanes/GroundArea.h"
#include "lanes/LineBase.h"
#include "lanes/River.h"
#include "resources/PoolWarmUp.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class PoolScenario : public ScenarioTest {
 protected:
  static PoolWarmUp* WarmUp() {
    std::vector<PoolWarmUp*> found;
    World::Get().FindObjectsOfType<PoolWarmUp>(found, true);
    return found.empty() ? nullptr : found[0];
  }
  static void AddItems(const std::vector<ItemGenerationInfo>& table, std::set<std::string>& to) {
    for (const ItemGenerationInfo& row : table) to.insert(ItemTypeName(row.ItemType));
  }
};

TEST_F(PoolScenario, TheWarmUpCoversEveryTemplateTheStreamCanLay) {
  StartRun();
  PoolWarmUp* warm = WarmUp();
  ASSERT_TRUE(warm);
  std::set<std::string> listed;
  for (const PoolReserve& r : warm->reserve)
    if (r.count > 0) listed.insert(r.name);

  ResControl& res = *ResControl::instance;
  RoundControl& round = *RoundControl::Instance;
  std::set<std::string> lanes(round.roundMapList.begin(), round.roundMapList.end());
  for (const char* lane : {"GrassLine01", "GrassLine02", "CarLine", "CarRoadBorad", "TrainRoad",
                           "River"})
    lanes.insert(lane);
  std::set<std::string> laid = lanes;
  for (const auto* names : {&res.carList, &res.treeList, &res.grassList,
                            &res.decorationBuildingNames})
    laid.insert(names->begin(), names->end());
  for (const std::string& name : lanes) {
    GameObject* o = res.GetObjByName(name);
    ASSERT_TRUE(o) << name;
    auto* line = o->GetComponent<LineBase>();
    ASSERT_TRUE(line) << name;
    AddItems(line->ItemGenerationInfoList, laid);
    if (auto* area = dynamic_cast<GroundArea*>(line)) {
      laid.insert(area->carList.begin(), area->carList.end());
      std::vector<TrashCan*> cans;
      o->GetComponentsInChildren<TrashCan>(cans, true);
      for (TrashCan* can : cans) AddItems(can->items, laid);
    }
    if (auto* river = dynamic_cast<River*>(line))
      laid.insert(river->woodList.begin(), river->woodList.end());
    res.Reycle(*o);
  }
  // Asked for by name in the lanes' and creatures' own code: the river's stones, turtles and
  // animals, the train, the pole on grass, the effects and sound players, the coin label.
  for (const char* name : {"RiverStone", "GuiGui", "Alligator", "HeMa", "Train", "电线杆",
                           "RiverSplash", "电击特效", "狗狗爆炸", "MaoPaJiaPs", "AudioBoy", "Coin"})
    laid.insert(name);
  laid.erase(ItemTypeName(ItemType::None));

  for (const std::string& name : laid) EXPECT_TRUE(listed.count(name)) << name;
  EXPECT_GT(warm->dogs, 0) << "dogs of the selected skin";
}

TEST_F(PoolScenario, APlaySceneStartsWithEveryListedPoolFullDogsIncluded) {
  StartRun();
  PoolWarmUp* warm = WarmUp();
  ASSERT_TRUE(warm);
  ResControl& res = *ResControl::instance;
  for (const PoolReserve& r : warm->reserve) {
    size_t made = res.pools[r.name].size();
    for (auto& ref : res.activeObjectList)
      if (GameObject* o = ref.Get(); o && o->name() == r.name) ++made;
    EXPECT_GE(made, static_cast<size_t>(r.count)) << r.name;
  }
  const std::string skin = Info().GetCurrentDogSkinID();
  EXPECT_GE(res.pools[skin].size(), static_cast<size_t>(warm->dogs));
}

}  // namespace
}  // namespace lc::test

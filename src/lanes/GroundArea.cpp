/*
 * Dresses a pooled map in two stages. Active parks cars and raises buildings at once, and records
 * them so that Reycle can return exactly those. CreateItemOnGround starts GetItemPos, which waits
 * a frame, tests random points with downward rays and passes the accepted ones to PlaceItems. The
 * spot and hit buffers are members so that their capacity carries over from one life to the next.
 */
#include "lanes/GroundArea.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "resources/ResControl.h"

GroundArea::GroundArea()
    : carList{"Block_veh_cab1",   "Block_veh_car1",   "Block_veh_car2",   "Block_veh_car3",
              "Block_veh_car4",   "Block_veh_car5",   "Block_veh_lunch1", "Block_veh_lunch2",
              "Block_veh_lunch3", "Block_veh_lunch4", "Block_veh_suv1",   "Block_veh_suv2",
              "Block_veh_suv3",   "Block_veh_truck1", "Block_veh_truck2", "Block_veh_truck3",
              "Block_veh_truck4", "Block_veh_wagon1", "Block_veh_wagon2", "Block_veh_wagon3",
              "Block_veh_wagon4"} {
  Height = 60;
  baseDistance = 1;
  // Stays in force because Awake here does not call LineBase::Awake, which would compute the
  // distance from Width.
  disappearDistance = 35;
  // One place for each of the 100 probes in GetItemPos, so the list does not grow even if every
  // spot is kept.
  spots_.reserve(100);
  hits_.reserve(16);
}

void GroundArea::Awake() {
  buildings.reserve(8);
  cars.reserve(CarPosList.size());
  // Room for what a life brings (a car on each spot; buildings and items on the area itself),
  // so that no life of a pooled area grows these lists in the middle of play.
  for (auto& ref : CarPosList)
    if (lc::Transform* spot = ref.Get())
      spot->gameObject().ReserveChildren(spot->gameObject().children().size() + 1);
  gameObject().ReserveChildren(gameObject().children().size() + 64);
  // Each record holds a type, a chance per roll and a number of rolls. The first one, 15 rolls at
  // 0.5, averages 7.5 items before GetAddtion scales the chance, as long as free spots last.
  ItemGenerationInfoList = {
      {ItemType::小鱼干, 0.5f, 15}, {ItemType::猫罐头, 0.18f, 4},
      {ItemType::蜂蜜水, 0.15f, 2}, {ItemType::南北绿豆, 0.1f, 2},
      {ItemType::灵感菇, 0.08f, 2}, {ItemType::王中王火腿肠, 0.08f, 1},
      {ItemType::耄爬架, 0.08f, 1}, {ItemType::西瓜皮, 0.15f, 3},
      {ItemType::篮球, 0.25f, 1},   {ItemType::大便, 0.3f, 3},
      {ItemType::零食袋, 0.2f, 2},  {ItemType::金币, 0.25f, 4},
      {ItemType::叮咚鸡, 0.06f, 1},
  };
}

void GroundArea::Active() {
  isActive = true;
  // Started before the pool is looked up, so the area is still watched for recycling when nothing
  // can be laid on it.
  DisappearControl();
  ResControl* res = ResControl::instance.Get();
  if (!res) return;

  for (auto& ref : CarPosList) {
    lc::Transform* spot = ref.Get();
    // With a rate of 0 the comparison holds for every draw, so no car is parked.
    if (!spot || lc::Random::value() >= CarBornRate) continue;
    const std::string& name =
        carList[static_cast<size_t>(lc::Random::Range(0, static_cast<int>(carList.size())))];
    lc::GameObject* car = res->GetObjByName(name);
    if (!car) continue;
    car->SetActive(true);
    car->SetParent(&spot->gameObject(), false);
    // Zero offset and identity rotation under the spot make the car take over the spot's own
    // position and facing, whatever its pooled transform held before.
    car->transform().SetLocalPosition(glm::vec3(0));
    car->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    cars.emplace_back(car);
  }

  if ((LeftDecoration || RightDecoration) && Width >= 20) {
    // Whole 20 m sections only: a Width of 50 gives two rows, at z = 10 and z = 30, and leaves the
    // last 10 m without buildings.
    const int rows = Width / 20;
    for (int k = 0; k < rows; ++k) {
      const float z = 10.0f + 20.0f * static_cast<float>(k);
      for (float side : {-1.0f, 1.0f}) {
        if ((side < 0 && !LeftDecoration) || (side > 0 && !RightDecoration)) continue;
        lc::GameObject* b = res->GetRandomDecorationBuilding(&gameObject());
        if (!b) continue;
        b->transform().SetLocalPosition({side * DecorationBuildingDistance, 0, z});
        b->SetActive(true);
        buildings.emplace_back(b);
      }
    }
  }
}

void GroundArea::CreateItemOnGround() { GetItemPos(); }

lc::Task GroundArea::GetItemPos() {
  spots_.clear();
  int tries = 100;
  co_await lc::NextFrame();
  // Read after the wait, so the probes use the place where the area stands in that frame.
  const glm::vec3 origin = transform().position();
  while (tries > 0) {
    --tries;
    // Whole-metre offsets with the upper bound excluded: x runs from -30 to 29 and z from 0 to
    // Width - 1, so no probe starts beyond the far edge.
    const float x = origin.x + static_cast<float>(lc::Random::Range(-30, 30));
    const float z = origin.z + static_cast<float>(lc::Random::Range(0, Width));
    // The ray runs from y = 20 down to y = -10 in world space. All hits are needed, not just the
    // first, since one obstacle anywhere along it rules the spot out.
    lc::Physics::RaycastAll({x, 20, z}, {0, -1, 0}, 30, lc::Physics::kAllLayers, true, hits_);
    // No hit means there is no floor below, so the spot is dropped.
    bool keep = !hits_.empty();
    // Items must stay off obstacles; a knockable building (a trash can, an electric box) is
    // one too, or an item would lie inside it out of the cat's reach.
    for (const lc::RaycastHit& hit : hits_)
      if (hit.gameObject &&
          (hit.gameObject->CompareTag("Block") || hit.gameObject->CompareTag("Building")))
        keep = false;
    hits_.clear();
    // PlaceItems adds 1 m to this height, so an item laid here ends up at y = 2.
    if (keep) spots_.emplace_back(x, 1.0f, z);
  }
  PlaceItems(spots_);
}

void GroundArea::Reycle() {
  ResControl* res = ResControl::instance.Get();
  // Parked cars hang under the map's own spots and buildings under the area, so both are returned
  // before the base gives the area back. Clearing the lists keeps the next life from returning
  // them again.
  for (auto* list : {&buildings, &cars}) {
    for (auto& ref : *list)
      if (lc::GameObject* o = ref.Get(); o && res) res->Reycle(*o);
    list->clear();
  }
  LineBase::Reycle();
}

LC_REGISTER_COMPONENT(GroundArea, "GroundArea",
                      .Base("LineBase")
                          .Field("DogCreatePos", &GroundArea::DogCreatePos)
                          .Field("DecorationBuildingDistance",
                                 &GroundArea::DecorationBuildingDistance)
                          .Field("LeftDecoration", &GroundArea::LeftDecoration)
                          .Field("RightDecoration", &GroundArea::RightDecoration)
                          .Field("CarPosList", &GroundArea::CarPosList)
                          .Field("CarBornRate", &GroundArea::CarBornRate));

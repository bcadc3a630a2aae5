#include "lanes/GroundArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lanes/LaneDescription.h"
#include "lanes/Teleport.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "roles/RunStream.h"

namespace {
// Whether the cat, `radius` metres round, finds a way from the near edge of [z0, z1] to its far
// edge between the walls, past `blocks` (X and Z ranges). A grid of half-metre cells.
bool WayAcross(const std::vector<LaneBox>& blocks, float z0, float z1, float half, float radius) {
  constexpr float kCell = 0.5f;
  const int nx = int(2 * half / kCell), nz = std::max(1, int((z1 - z0) / kCell));
  std::vector<char> open(size_t(nx) * size_t(nz), 1);
  auto cell = [&](int i, int j) -> char& { return open[size_t(j) * size_t(nx) + size_t(i)]; };
  for (const LaneBox& b : blocks) {
    // Every cell whose centre lies within `radius` of the box is closed.
    int i0 = std::max(0, int(std::floor((b.min.x - radius + half) / kCell)));
    int i1 = std::min(nx - 1, int(std::floor((b.max.x + radius + half) / kCell)));
    int j0 = std::max(0, int(std::floor((b.min.z - radius - z0) / kCell)));
    int j1 = std::min(nz - 1, int(std::floor((b.max.z + radius - z0) / kCell)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) cell(i, j) = 0;
  }
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < nx; ++i)
    if (cell(i, 0)) todo.push_back({i, 0}), cell(i, 0) = 2;
  while (!todo.empty()) {
    auto [i, j] = todo.back();
    todo.pop_back();
    if (j == nz - 1) return true;
    const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      int a = i + di[k], c = j + dj[k];
      if (a < 0 || a >= nx || c < 0 || c >= nz || cell(a, c) != 1) continue;
      cell(a, c) = 2;
      todo.push_back({a, c});
    }
  }
  return false;
}

// What stands in the cat's way: the solid volumes between the floor and the cat's height. Their
// boxes are taken square to the axes, so a turned wall may look thicker than it is, never
// thinner.
FairnessVerdict JudgeArea(const LaneDescription& lane, std::span<const LaneDescription>,
                          const FairnessCat& cat) {
  std::vector<LaneBox> blocks;
  for (const LaneBox& b : lane.solids)
    if (b.max.y >= 0.3f && b.min.y <= 1.2f) blocks.push_back(b);  // not the floor, not overhead
  const float radius = cat.width / 2;
  FairnessVerdict v;
  v.slack = -1;
  for (float extra : {0.0f, 0.25f, 0.5f, 1.0f})
    if (WayAcross(blocks, lane.z0, lane.z1, cat.fieldHalfWidth, radius + extra)) v.slack = extra;
  char wide[32];
  std::snprintf(wide, sizeof wide, "%.2f", double(2 * (radius + v.slack)));
  v.why = v.slack < 0 ? std::to_string(blocks.size()) + " solid volumes leave no way across"
                      : std::string("a way across for a cat ") + wide + " m wide";
  return v;
}
}  // namespace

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
  surface_ = GetComponent<lc::NavMeshSurface>();
  buildings.reserve(8);
  cars.reserve(CarPosList.size());
  // Room for what a life brings (a car on each spot; buildings and items on the area itself),
  // so that no life of a pooled area grows these lists in the middle of play.
  for (auto& ref : CarPosList)
    if (lc::Transform* spot = ref.Get())
      spot->gameObject().ReserveChildren(spot->gameObject().children().size() + 1);
  gameObject().ReserveChildren(gameObject().children().size() + 64);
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
  DisappearControl();
  // A fresh life starts with its roads closed; the first update looks at the lanes round it.
  if (lc::NavMeshSurface* surface = surface_.Get())
    for (int zone = 1; zone <= lc::kNavZones; ++zone) surface->SetZoneOpen(zone, false);
  seenLanes_ = 0;
  seenFirst_ = seenLast_ = nullptr;
  ResControl* res = ResControl::instance.Get();
  if (!res) return;

  for (auto& ref : CarPosList) {
    lc::Transform* spot = ref.Get();
    if (!spot || lc::Random::value() >= CarBornRate) continue;
    const std::string& name =
        carList[static_cast<size_t>(lc::Random::Range(0, static_cast<int>(carList.size())))];
    lc::GameObject* car = res->GetObjByName(name);
    if (!car) continue;
    car->SetActive(true);
    car->SetParent(&spot->gameObject(), false);
    car->transform().SetLocalPosition(glm::vec3(0));
    car->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    cars.emplace_back(car);
  }

  if ((LeftDecoration || RightDecoration) && Width >= 20) {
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

void GroundArea::Update() {
  lc::NavMeshSurface* surface = surface_.Get();
  const RunStream* run = RunStream::Current();
  if (!isActive || !surface || !run) return;
  const size_t count = run->LaneCount();
  const void* first = count ? run->LaneAt(0) : nullptr;
  const void* last = count ? run->LaneAt(count - 1) : nullptr;
  if (count == seenLanes_ && first == seenFirst_ && last == seenLast_) return;
  seenLanes_ = count;
  seenFirst_ = first;
  seenLast_ = last;
  const float z = transform().position().z;
  for (const lc::NavBoxField& box : surface->walkable) {
    if (box.zone <= 0) continue;
    const float z0 = z + box.center.z - box.size.z / 2, z1 = z + box.center.z + box.size.z / 2;
    surface->SetZoneOpen(box.zone, RoadsUnder(*run, z0, z1));
  }
}

bool GroundArea::RoadsUnder(const RunStream& run, float z0, float z1) const {
  // A zone reaches a little into the map itself: that part needs no road.
  const float z = transform().position().z;
  const float own = std::max(0.0f, std::min(z1, z + static_cast<float>(Width)) - std::max(z0, z));
  float covered = own;
  for (size_t i = 0, n = run.LaneCount(); i < n; ++i) {
    const auto* lane = dynamic_cast<const LineBase*>(run.LaneAt(i));
    if (!lane || lane == this || !lane->isActive) continue;
    const float a = lane->transform().position().z, b = a + static_cast<float>(lane->Width);
    const float overlap = std::min(b, z1) - std::max(a, z0);
    if (overlap <= 0.01f) continue;
    const std::string& name = lane->gameObject().name();
    if (name != "CarLine" && name != "CarRoadBorad") return false;
    covered += overlap;
  }
  return covered >= z1 - z0 - 0.01f;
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

void GroundArea::Describe(LaneDescription& out) const {
  LineBase::Describe(out);
  out.kind = "GroundArea";
  out.judge = JudgeArea;
  out.map = true;
  volumeScratch_.clear();
  // Switched off volumes too: an electric box's shock area is on only while it discharges,
  // which it does without warning.
  gameObject().GetComponentsInChildren<lc::Collider>(volumeScratch_, true);
  for (const lc::Collider* c : volumeScratch_) {
    LaneBox b;
    if (!BoxBounds(c, b)) continue;
    if (c->gameObject().CompareTag("ShockArea")) {
      out.deadly.push_back(b);
    } else if (!c->gameObject().activeInHierarchy()) {
      continue;
    } else if (!c->isTrigger) {
      out.solids.push_back(b);
    } else if (const Teleport* pipe = c->GetComponent<Teleport>()) {
      if (const lc::Transform* exit = pipe->EndPos.Get())
        out.pipes.push_back({b, exit->position()});
    }
  }
  volumeScratch_.clear();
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

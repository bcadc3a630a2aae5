// Ground areas in the assembled game: the nine maps laid by the stream inside road frames, their
// decoration rows, parked cars, probed pick-ups and pipes, trash cans and electric boxes, solid
// buildings, and a navigation mesh on which a dog reaches every spot the cat can.
#include <DetourNavMesh.h>

#include <algorithm>
#include <deque>
#include <set>

#include "creatures/ElectricBox.h"
#include "creatures/TrashCan.h"
#include "lanes/DecorationBuilding.h"
#include "lanes/GroundArea.h"
#include "platform/core/Layers.h"
#include "platform/navigation/NavMeshDetail.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class AreaScenario : public ScenarioTest {
 protected:
  RoundControl& Round() { return *RoundControl::Instance; }

  /// Lays `map` at the end of the stream, as a ground block does.
  GroundArea& Lay(const std::string& map, bool withItem = false) {
    auto* area = dynamic_cast<GroundArea*>(Round().CreateLine(map, withItem));
    EXPECT_TRUE(area) << map;
    return *area;
  }

  /// A copy of `map` from the pools, standing at `pos` and enabled, but not activated in the
  /// stream: its fixed content only, no cars, buildings or pick-ups.
  GroundArea& Stand(const std::string& map, glm::vec3 pos) {
    GameObject* obj = ResControl::instance->GetObjByName(map);
    EXPECT_TRUE(obj) << map;
    obj->transform().SetPosition(pos);
    obj->SetActive(true);
    return *obj->GetComponent<GroundArea>();
  }

  /// Puts the cat at `pos` standing still.
  void PutCat(glm::vec3 pos) {
    Cat()->transform().SetPosition(pos);
    if (auto* body = Cat()->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0));
  }

  /// An object of the real template `name` standing on the first lane of the run, so whatever
  /// it throws lies on that lane.
  GameObject* PlaceOnLane(const std::string& name, glm::vec3 pos) {
    GameObject* obj = Place(name, pos);
    if (obj) obj->SetParent(&Round().lines.front()->gameObject(), true);
    return obj;
  }

  static int ParkedCars(const GroundArea& area) {
    int n = 0;
    for (const auto& spot : area.CarPosList)
      for (const auto& child : spot->gameObject().children())
        if (child->activeSelf() && child->name().rfind("Block_veh_", 0) == 0) ++n;
    return n;
  }

  template <class T>
  static std::vector<T*> Active(const GameObject& root) {
    std::vector<T*> out;
    root.GetComponentsInChildren<T>(out, false);
    return out;
  }

  float Mission(MissionType t) { return Info().GetMissionAddtionByType(t); }
};

TEST_F(AreaScenario, GroundBlocksLayTheirMapsInsideRoadFrames) {
  StartRun();
  Frames(1);  // the trace has seen the lanes laid so far
  Round().mapWeight = {0, 0, 0, 0, 1};
  // After a road block the ground block opens with a divider strip; after a ground block
  // it opens straight with its road triple.
  Round().lastmap = "CarLine";
  Round().AddMap();
  EXPECT_EQ(Round().lastmap, "Ground");
  Round().AddMap();
  Frames(1);

  std::vector<std::string> names;
  float z = -1e9f;
  for (const auto& lane : trace.back()["laid"]) {
    names.push_back(lane["name"].get<std::string>());
    EXPECT_GT(lane["z"].get<float>(), z);
    z = lane["z"].get<float>();
  }
  // A strip, then two blocks of 2 to 4 units, each unit a road triple and an area.
  std::string all;
  for (const std::string& n : names) all += n + ",";
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "CarRoadBorad") << all;
  ASSERT_EQ((names.size() - 1) % 4, 0u) << all;
  const size_t units = (names.size() - 1) / 4;
  EXPECT_GE(units, 4u) << all;
  EXPECT_LE(units, 8u) << all;
  for (size_t u = 0; u < units; ++u) {
    const size_t i = 1 + 4 * u;
    EXPECT_EQ(names[i], "CarLine") << all;
    EXPECT_EQ(names[i + 1], "CarRoadBorad") << all;
    EXPECT_EQ(names[i + 2], "CarLine") << all;
    EXPECT_EQ(names[i + 3].rfind("Map_", 0), 0u) << all;
  }

  // Every map laid is one of the nine, and each lane starts where the one before it ends.
  std::set<std::string> seen;
  for (const auto& ref : Round().lines)
    if (auto* a = dynamic_cast<GroundArea*>(ref.Get())) seen.insert(a->gameObject().name());
  for (const std::string& s : seen)
    EXPECT_NE(std::find(kMaps.begin(), kMaps.end(), s), kMaps.end()) << s;
  for (size_t i = 1; i < Round().lines.size(); ++i) {
    LineBase* prev = Round().lines[i - 1].Get();
    LineBase* next = Round().lines[i].Get();
    EXPECT_FLOAT_EQ(next->transform().position().z,
                    prev->transform().position().z + static_cast<float>(prev->Width));
  }
}

TEST_F(AreaScenario, DecorationRowsFollowTheWidthAndEachBuildingSinksItsBody) {
  StartRun();
  struct Case {
    int width, perSide;
  };
  for (Case c : {Case{19, 0}, Case{20, 1}, Case{40, 2}, Case{59, 2}, Case{60, 3}}) {
    GameObject* obj = ResControl::instance->GetObjByName("Map_Park");
    auto* area = obj->GetComponent<GroundArea>();
    const int width = area->Width;
    area->Width = c.width;
    obj->transform().SetPosition({0, 0, 2000});
    obj->SetActive(true);
    area->Active();
    ASSERT_EQ(area->buildings.size(), static_cast<size_t>(2 * c.perSide)) << c.width;
    for (size_t i = 0; i < area->buildings.size(); ++i) {
      GameObject* b = area->buildings[i].Get();
      EXPECT_EQ(b->name().rfind("楼房", 0), 0u) << b->name();
      glm::vec3 p = b->transform().localPosition();
      EXPECT_FLOAT_EQ(p.x, (i % 2 == 0 ? -1 : 1) * area->DecorationBuildingDistance);
      EXPECT_FLOAT_EQ(p.z, 10.0f + 20.0f * static_cast<float>(i / 2));
      auto* deco = b->GetComponent<DecorationBuilding>();
      const float y = deco->Body->localPosition().y;
      EXPECT_LE(y, -1.0f);
      EXPECT_GE(y, -static_cast<float>(deco->MaxHeight));
    }
    area->Width = width;
    area->Reycle();
    EXPECT_TRUE(area->buildings.empty());
  }
  // The shipped maps, laid by the stream: a row per 20 m on each side that has one.
  for (const std::string& map : kMaps) {
    GroundArea& a = Lay(map);
    const int sides = (a.LeftDecoration ? 1 : 0) + (a.RightDecoration ? 1 : 0);
    EXPECT_EQ(a.buildings.size(), static_cast<size_t>(sides * (a.Width / 20))) << map;
  }
}

TEST_F(AreaScenario, AMarkerHoldsOneFreshBuildingWhileActiveAndGivesItBack) {
  StartRun();
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPosition({0, 0, 2000});
  auto& pos = marker.AddComponent<DecorationBuildingPos>();
  for (int life = 0; life < 6; ++life) {
    DecorationBuilding* b = pos.db.Get();
    ASSERT_TRUE(b) << "life " << life;
    EXPECT_EQ(&b->gameObject().parent()->transform(), &marker.transform());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(marker.transform().childCount(), 1);
    marker.SetActive(false);
    EXPECT_FALSE(pos.db.Get());
    EXPECT_EQ(marker.transform().childCount(), 0) << "the building went back to its pool";
    EXPECT_FALSE(b->gameObject().activeSelf());
    marker.SetActive(true);
  }
  // Taken down with the map that holds it, the marker gives its building back as well.
  GameObject& map = GameObject::Create("Map");
  marker.SetParent(&map, true);
  GameObject* b = &pos.db->gameObject();
  map.SetActive(false);
  EXPECT_FALSE(pos.db.Get());
  EXPECT_EQ(marker.transform().childCount(), 0);
  EXPECT_NE(b->parent(), &marker);
  map.SetActive(true);
  EXPECT_TRUE(pos.db.Get());
}

TEST_F(AreaScenario, ParkedCarsFollowTheRateAndNoneIsLeftAfterRecycling) {
  StartRun();
  GameObject* obj = ResControl::instance->GetObjByName("Map_ParkingLot");
  auto* lot = obj->GetComponent<GroundArea>();
  const float rate = lot->CarBornRate;
  const int spots = static_cast<int>(lot->CarPosList.size());
  ASSERT_GE(spots, 20);
  obj->transform().SetPosition({0, 0, 2000});
  obj->SetActive(true);

  lot->CarBornRate = 0;
  lot->Active();
  EXPECT_EQ(ParkedCars(*lot), 0);
  lot->Reycle();

  // A rate above 1 fills every spot, and a second life of the pooled map shows only its own.
  lot->CarBornRate = 2;
  for (int life = 0; life < 2; ++life) {
    obj->SetActive(true);
    lot->Active();
    EXPECT_EQ(ParkedCars(*lot), spots) << "life " << life;
    for (const auto& spot : lot->CarPosList)
      for (const auto& car : spot->gameObject().children()) {
        EXPECT_EQ(car->transform().localPosition(), glm::vec3(0));
        EXPECT_TRUE(car->CompareTag("Block"));
      }
    lot->Reycle();
    EXPECT_EQ(ParkedCars(*lot), 0);
    EXPECT_TRUE(lot->cars.empty());
  }

  // The map's own rate, over many lives: about that share of the spots.
  lot->CarBornRate = rate;
  int parked = 0;
  const int lives = 12;
  for (int life = 0; life < lives; ++life) {
    obj->SetActive(true);
    lot->Active();
    parked += ParkedCars(*lot);
    lot->Reycle();
  }
  const float share = static_cast<float>(parked) / static_cast<float>(lives * spots);
  EXPECT_NEAR(share, rate, 0.1f);
}

TEST_F(AreaScenario, ProbedPickUpsLieOnOpenFloorNeverOnObstacles) {
  StartRun();
  int total = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const std::string& map : kMaps) {
      GroundArea& area = Lay(map, true);
      EXPECT_TRUE(Active<ItemBase>(area.gameObject()).empty()) << "items before the probe";
      Frames(1);
      for (ItemBase* item : Active<ItemBase>(area.gameObject()))
        EXPECT_FLOAT_EQ(item->transform().position().y, 2.0f) << "laid 1 m above its spot";
      Frames(1);
      const glm::vec3 o = area.transform().position();
      auto items = Active<ItemBase>(area.gameObject());
      EXPECT_FALSE(items.empty()) << map;
      for (ItemBase* item : items) {
        glm::vec3 p = item->transform().position();
        EXPECT_GT(p.y, 0.0f);
        EXPECT_GE(p.x, o.x - 30);
        EXPECT_LT(p.x, o.x + 30);
        EXPECT_GE(p.z, o.z);
        EXPECT_LT(p.z, o.z + static_cast<float>(area.Width));
        for (const RaycastHit& hit : Physics::RaycastAll({p.x, 20, p.z}, {0, -1, 0}, 30)) {
          EXPECT_FALSE(hit.gameObject->CompareTag("Block")) << map << " " << hit.gameObject->name();
          EXPECT_FALSE(hit.gameObject->CompareTag("Building"))
              << map << " " << hit.gameObject->name();
        }
      }
      total += static_cast<int>(items.size());
    }
  EXPECT_GT(total, 18 * 5);
}

TEST_F(AreaScenario, APipeCarriesTheWalkingCatToItsExitAndCountsOnce) {
  StartRun();
  GroundArea& park = Lay("Map_Park");
  Frames(1);
  Transform* mouth = park.transform().Find("PipeA_0/Mouth");
  Transform* exit = park.transform().Find("PipeB_0/Exit");
  ASSERT_TRUE(mouth && exit);
  const glm::vec3 in = mouth->position();
  PutCat({in.x, 0.8f, in.z - 3});
  const float before = Mission(MissionType::穿过管道);
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(3, [&] { return glm::distance(CatPos(), exit->position()) < 1.5f; }))
      << "the cat stayed at " << CatPos().x << ", " << CatPos().z;
  EXPECT_EQ(Mission(MissionType::穿过管道), before + 1);
  // Walking on, away from the exit, counts nothing more; the cat lives.
  Seconds(1);
  EXPECT_EQ(Mission(MissionType::穿过管道), before + 1);
  EXPECT_GT(CatPos().z, exit->position().z + 2);
  EXPECT_EQ(Death(), "");
}

TEST_F(AreaScenario, AKnockedTrashCanThrowsItemsOnceThatBecomeCollectableAfterASecondAndAHalf) {
  StartRun();
  TrashCan* can = nullptr;
  std::vector<ItemBase*> thrown;
  LineBase& lane = *Round().lines.front();
  const float opened = Mission(MissionType::打开垃圾桶);
  // Walk into cans until one throws something (each draw is nothing with chance 0.39).
  for (int attempt = 0; attempt < 6 && thrown.empty(); ++attempt) {
    auto before = Active<ItemBase>(lane.gameObject());
    const glm::vec3 c = CatPos();
    can = PlaceOnLane("TrashCan", {c.x + 4 * attempt - 10, 0, c.z + 2})->GetComponent<TrashCan>();
    PutCat({c.x + 4 * attempt - 10, 0.8f, c.z});
    EXPECT_EQ(can->RemainItem, 3);
    Hold(0, 1);
    ASSERT_TRUE(SecondsUntil(2, [&] { return can->RemainItem == 0; })) << "never knocked";
    Hold(0, 0);
    EXPECT_EQ(Mission(MissionType::打开垃圾桶), opened + static_cast<float>(attempt) + 1);
    for (ItemBase* item : Active<ItemBase>(lane.gameObject()))
      if (std::find(before.begin(), before.end(), item) == before.end()) thrown.push_back(item);
    EXPECT_LE(thrown.size(), 3u);
  }
  ASSERT_FALSE(thrown.empty());

  // A second knock does nothing: no more items, no mission progress.
  const float count = Mission(MissionType::打开垃圾桶);
  const size_t onLane = Active<ItemBase>(lane.gameObject()).size();
  can->BeKnock();
  EXPECT_EQ(Mission(MissionType::打开垃圾桶), count);
  EXPECT_EQ(Active<ItemBase>(lane.gameObject()).size(), onLane);

  // Within 1.5 s the items land in front of the can and cannot be collected.
  ItemBase* item = thrown.front();
  Seconds(1.35f);
  EXPECT_FALSE(item->CanPickUp);
  const glm::vec3 at = item->transform().position();
  EXPECT_NEAR(at.y, 0.0f, 0.01f) << "landed";
  EXPECT_GT(at.z, can->transform().position().z);
  PutCat({at.x, 0.8f, at.z});
  Frames(3);
  EXPECT_TRUE(item->gameObject().activeSelf());
  PutCat({at.x, 0.8f, at.z - 6});
  Seconds(0.3f);
  EXPECT_TRUE(item->CanPickUp);
  PutCat({at.x, 0.8f, at.z});
  Frames(3);
  EXPECT_FALSE(item->gameObject().activeSelf()) << "collected";
}

TEST_F(AreaScenario, AnElectricBoxIsHarmlessUntilItsAnimationOpensTheArea) {
  StartRun();
  const glm::vec3 c = CatPos();
  auto* box = PlaceOnLane("ElectricBox", {c.x + 1.8f, 0, c.z})->GetComponent<ElectricBox>();
  GameObject* area = box->Area.Get();
  ASSERT_TRUE(area);
  EXPECT_FALSE(area->activeSelf());
  // The cat waits right beside the box; it lives as long as the area is closed.
  int frames = 0;
  while (!area->activeSelf() && frames < 5 * 60) {
    ASSERT_EQ(Death(), "") << "shocked before the area opened, frame " << frames;
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 60) << "the cycle's charge comes first";
  Frames(2);
  EXPECT_EQ(Death(), "被电死");
}

TEST_F(AreaScenario, AnOpenShockAreaKillsAWalkingCatButNotADashingOne) {
  StartRun();
  // Across the run's first lanes, which are clear of trees.
  const glm::vec3 c{-6, 0.8f, 6.5f};
  PutCat(c);
  auto* box = PlaceOnLane("ElectricBox", {c.x + 3, 0, c.z - 2})->GetComponent<ElectricBox>();
  GameObject* area = box->Area.Get();
  // The open area reaches 2.5 m round the box; along the cat's line its volume meets the
  // cat's hit box from x = c + 1.05 to c + 4.95.
  ASSERT_TRUE(SecondsUntil(6, [&] { return area->activeSelf(); }));
  Cat()->transform().SetForward({1, 0, 0});
  Hold(1, 0);
  Cat()->Dash();
  ASSERT_TRUE(SecondsUntil(1.35f, [&] { return CatPos().x > c.x + 5.2f; }))
      << "the cat stopped at " << CatPos().x - c.x << " " << Death();
  Hold(0, 0);
  EXPECT_TRUE(area->activeSelf()) << "crossed while the area was open";
  EXPECT_EQ(Death(), "");
  // Next discharge: walk back into it.
  ASSERT_TRUE(SecondsUntil(8, [&] { return !area->activeSelf(); }));
  ASSERT_TRUE(SecondsUntil(8, [&] { return area->activeSelf(); }));
  EXPECT_EQ(Death(), "");
  Hold(-1, 0);
  ASSERT_TRUE(SecondsUntil(2, [&] { return !Death().empty(); }));
  EXPECT_EQ(Death(), "被电死");
}

TEST_F(AreaScenario, TheCatReportsTheAreaItWalksIntoAndLeaves) {
  StartRun();
  CatControl::invulnerable = true;  // the lane before the map may be a road
  GroundArea& park = Lay("Map_SmallPark");
  const glm::vec3 o = park.transform().position();
  PutCat({o.x, 0.8f, o.z - 1});
  Frames(2);
  EXPECT_FALSE(Round().currentArea.Get());
  Hold(0, 1);
  ASSERT_TRUE(SecondsUntil(2, [&] { return Round().currentArea.Get() == &park; }));
  EXPECT_GT(CatPos().z, o.z - 0.5f);
  Hold(0, 0);
  PutCat({o.x, 0.8f, o.z + static_cast<float>(park.Width) + 3});
  Frames(3);
  EXPECT_FALSE(Round().currentArea.Get()) << "left over the far edge";
  CatControl::invulnerable = false;
}

// Maps hold nothing climbable (a dog could not follow); a box on the "Climbable" layer lifts
// the cat onto it wherever it stands.
TEST_F(AreaScenario, TheCatClimbsOntoAClimbableBox) {
  StartRun();
  ASSERT_TRUE(SecondsUntil(3, [&] { return CatPos().y < 0.85f; })) << "landed";
  const glm::vec3 c = CatPos();
  GameObject& crate = GameObject::Create("Crate");
  crate.SetLayer(Layers::NameToLayer("Climbable"));
  crate.transform().SetPosition({c.x, 0, c.z + 2});
  auto& box = crate.AddComponent<BoxCollider>();
  box.center = {0, 0.45f, 0};
  box.size = {1.4f, 0.9f, 1.4f};
  Hold(0, 1);
  // The box is 0.9 m high: the cat stands 0.8 m above its top, so its feet are on it.
  ASSERT_TRUE(SecondsUntil(2, [&] { return CatPos().y > 0.9f + 0.8f - 0.05f; }))
      << "the cat stayed at height " << CatPos().y;
  Hold(0, 0);
  Seconds(0.5f);
  EXPECT_NEAR(CatPos().y, 0.9f + 0.8f, 0.1f) << "stands on the box";
  EXPECT_GT(CatPos().z, c.z + 2 - 0.7f - 0.4f) << "over the box's near edge, body and all";
}

TEST_F(AreaScenario, TheCatCannotWalkThroughABuilding) {
  StartRun();
  const glm::vec3 c = CatPos();
  GameObject* building = PlaceOnLane("楼房2", {c.x, 0, c.z + 9});
  ASSERT_TRUE(building);
  Hold(0, 1);
  Seconds(4);
  // The body of 楼房2 is 10 m deep: its near face is 5 m before its centre.
  EXPECT_LT(CatPos().z, c.z + 9 - 5);
  EXPECT_GT(CatPos().z, c.z + 9 - 5 - 1) << "walked up to the wall";
  EXPECT_NEAR(CatPos().x, c.x, 0.5f);
}

// A dog spawned at the area's point must reach every spot of the floor the cat can walk to:
// the floor is sampled every metre, a spot counts as open when no solid volume comes within
// the cat's reach, and the cat's spots are those joined to the near edge (or a pipe's exit).
TEST_F(AreaScenario, FromTheDogSpawnEveryOpenSpotACatCanReachIsReachable) {
  StartRun();
  const uint32_t solid = Layers::GetMask({"Block", "Building", "Climbable"});
  for (size_t m = 0; m < kMaps.size(); ++m) {
    const std::string& map = kMaps[m];
    GroundArea& area = Stand(map, {0, 0, 3000 + 100 * static_cast<float>(m)});
    Frames(1);
    auto* surface = area.GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface && surface->navMesh()) << map;
    const NavMesh& mesh = *surface->navMesh();
    NavMesh::Detail& d = mesh.detail();
    const glm::vec3 o = area.transform().position();
    const int W = area.Width;

    auto polyAt = [&](glm::vec3 world, float reach) -> dtPolyRef {
      glm::vec3 local = surface->ToLocal(world);
      const float ext[3] = {reach, 1.0f, reach};
      dtPolyRef ref = 0;
      float pt[3];
      d.query->findNearestPoly(&local.x, ext, &d.filter, &ref, pt);
      if (!ref || std::abs(pt[0] - local.x) > reach || std::abs(pt[2] - local.z) > reach) return 0;
      return ref;
    };

    // Polygons a dog can walk to from the spawn point.
    const dtPolyRef start = polyAt(area.DogCreatePos->position(), 0.5f);
    ASSERT_TRUE(start) << map << ": the dog spawn point is off the mesh";
    std::set<dtPolyRef> dog{start};
    std::deque<dtPolyRef> open{start};
    while (!open.empty()) {
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      d.mesh->getTileAndPolyByRefUnsafe(open.front(), &tile, &poly);
      open.pop_front();
      for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next)
        if (dog.insert(tile->links[i].ref).second) open.push_back(tile->links[i].ref);
    }

    // Open floor spots, and those the cat reaches from the near edge or out of a pipe.
    auto carSpot = [&](glm::vec3 p) {
      for (const auto& spot : area.CarPosList) {
        glm::vec3 l = glm::inverse(spot->rotation()) * (p - spot->position());
        if (std::abs(l.x) < 1.6f + 0.75f && std::abs(l.z) < 4.7f + 0.75f) return true;
      }
      return false;
    };
    const int nx = 60, nz = W;
    auto at = [&](int i, int k) {
      return o + glm::vec3(-29.5f + static_cast<float>(i), 0, 0.5f + static_cast<float>(k));
    };
    std::vector<char> free(static_cast<size_t>(nx * nz)), cat(free.size());
    for (int k = 0; k < nz; ++k)
      for (int i = 0; i < nx; ++i) {
        glm::vec3 p = at(i, k);
        free[static_cast<size_t>(k * nx + i)] =
            !carSpot(p) &&
            Physics::OverlapSphere(p + glm::vec3(0, 0.6f, 0), 0.75f, solid, false).empty();
      }
    std::deque<int> flood;
    auto seed = [&](int cell) {
      if (cell >= 0 && cell < nx * nz && free[static_cast<size_t>(cell)] &&
          !cat[static_cast<size_t>(cell)]) {
        cat[static_cast<size_t>(cell)] = 1;
        flood.push_back(cell);
      }
    };
    for (int i = 0; i < nx; ++i) seed(i);
    for (const char* exit : {"PipeA_0/Exit", "PipeB_0/Exit"}) {
      Transform* e = area.transform().Find(exit);
      ASSERT_TRUE(e) << map << " " << exit;
      glm::vec3 l = e->position() - o;
      const int cell = static_cast<int>(l.z) * nx + static_cast<int>(l.x + 30);
      EXPECT_TRUE(free[static_cast<size_t>(cell)]) << map << ": " << exit << " is blocked";
      seed(cell);
    }
    while (!flood.empty()) {
      const int cell = flood.front();
      flood.pop_front();
      const int i = cell % nx, k = cell / nx;
      if (i > 0) seed(cell - 1);
      if (i < nx - 1) seed(cell + 1);
      if (k > 0) seed(cell - nx);
      if (k < nz - 1) seed(cell + nx);
    }
    // LANECAT_AREA_MAP=1 prints each map from above while editing tools/make_areas.py:
    // '.' the cat and a dog reach, '!' only the cat, 'o' open but enclosed, '#' solid.
    if (std::getenv("LANECAT_AREA_MAP")) {
      std::string pic = map + "\n";
      for (int k = nz - 1; k >= 0; --k) {
        for (int i = 0; i < nx; ++i) {
          const size_t c = static_cast<size_t>(k * nx + i);
          const dtPolyRef ref = polyAt(at(i, k), 0.5f);
          pic += cat[c] ? (ref && dog.count(ref) ? '.' : '!') : free[c] ? 'o' : '#';
        }
        pic += "\n";
      }
      std::printf("%s", pic.c_str());
    }
    int reached = 0, far = 0, stranded = 0;
    for (int k = 0; k < nz; ++k)
      for (int i = 0; i < nx; ++i) {
        if (!cat[static_cast<size_t>(k * nx + i)]) continue;
        ++reached;
        if (k == nz - 1) ++far;
        const glm::vec3 p = at(i, k);
        const dtPolyRef ref = polyAt(p, 0.5f);
        if (ref && dog.count(ref)) continue;
        if (++stranded <= 5)
          ADD_FAILURE() << map << ": the cat reaches " << p.x - o.x << ", " << p.z - o.z
                        << (ref ? " where no dog can go" : " off the mesh");
      }
    EXPECT_EQ(stranded, 0) << map;
    EXPECT_GT(reached, nx * nz / 3) << map << ": most of the floor is open";
    // The sides are closed over the whole depth, and so are the strips beyond them at both
    // ends: the cat comes and goes over the near and far edges only.
    for (float x : {-30.6f, 30.6f}) {
      for (int k = 0; k < W; ++k)
        EXPECT_FALSE(Physics::OverlapSphere(o + glm::vec3(x, 0.6f, static_cast<float>(k) + 0.5f),
                                            0.3f, solid, false)
                         .empty())
            << map << ": open side at " << x << ", " << k;
      for (float z : {0.7f, static_cast<float>(W) - 0.7f})
        for (float ox = 31.5f; ox < 60; ox += 1)
          EXPECT_FALSE(
              Physics::OverlapSphere(o + glm::vec3(x < 0 ? -ox : ox, 0.6f, z), 0.4f, solid, false)
                  .empty())
              << map << ": open end beside the map at " << ox << ", " << z;
    }
    EXPECT_GT(far, 6) << map << ": the cat can cross to the far edge";
    ResControl::instance->Reycle(area.gameObject());
  }
}

}  // namespace
}  // namespace lc::test

#include "lanes/LineBase.h"

#include <typeinfo>

#include "items/ItemBase.h"
#include "lanes/LaneDescription.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/LaneItem.h"
#include "roles/RunCat.h"
#include "roles/RunDog.h"
#include "roles/RunStream.h"
#include "roles/SceneSounds.h"

LineBase::LineBase() {
  // Room for a full lane up front: a pooled lane lives many lives, and growing these on its
  // first ones would allocate in the middle of play.
  itemScratch_.reserve(128);
}

void LineBase::Awake() {
  disappearDistance = baseDistance * static_cast<float>(Width) + 30;
  ReserveGrid();
  gameObject().ReserveChildren(gameObject().children().size() + 16);  // its items, a train
}

void LineBase::ReserveGrid() {
  BuildGrid(grid_);
  grid_.clear();
}

void LineBase::OnDestroy() { isActive = false; }

void LineBase::Active() {
  isActive = true;
  DisappearControl();
}

lc::Task LineBase::DisappearControl() {
  while (isActive) {
    RunStream* run = RunStream::Current();
    RunCat* cat = run ? run->TheCat() : nullptr;
    if (cat) {
      float c = cat->transform().position().z;
      float f = transform().position().z + static_cast<float>(Width);
      if (c - f >= disappearDistance) {
        // A dead cat leaves the lane where it is until the scene goes.
        if (isActive && cat->isAlive) Reycle();
        co_return;
      }
    }
    co_await lc::NextFrame();
  }
}

void LineBase::Reycle() {
  if (AudioBoy* boy = AB.Get()) boy->RecyleSelf();
  AB = nullptr;

  itemScratch_.clear();
  gameObject().GetComponentsInChildren<LaneItem>(itemScratch_, false);
  for (LaneItem* item : itemScratch_)
    if (item->gameObject().activeSelf()) item->Berecyle();
  itemScratch_.clear();

  int dogsHit = SweepDogs();
  if (dogsHit > 0)
    if (SceneSounds* scene = SceneSounds::Current()) scene->DelayHaha();

  isActive = false;
  gameObject().SetActive(false);
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
  if (RunStream* run = RunStream::Current()) run->LaneLeaves(*this);
}

// The sweep box: half extents (30, 10, 0.5) m, unrotated, swept from the lane's position along
// +Z over Width metres, against every volume.
int LineBase::SweepDogs() {
  // One buffer for every lane (a sweep runs to its end before the next), with room for all a
  // wide area holds: each pooled lane growing a buffer of its own on its first recycling would
  // allocate in the middle of play. Dogs die inside the loop, so the facade's shared buffer,
  // which any query of theirs would refill, is no use here.
  static std::vector<lc::RaycastHit> sweep = [] {
    std::vector<lc::RaycastHit> v;
    v.reserve(512);
    return v;
  }();
  lc::Physics::BoxCastAll(transform().position(), {30, 10, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0),
                          static_cast<float>(Width), lc::Physics::kAllLayers, true, sweep);
  int hits = 0;
  for (const lc::RaycastHit& hit : sweep) {
    if (!hit.gameObject || !hit.gameObject->CompareTag("Dog")) continue;
    if (RunDog* dog = hit.gameObject->GetComponentInParent<RunDog>()) dog->Dead(0);
    ++hits;
  }
  sweep.clear();
  return hits;
}

bool LineBase::PlayerInArea() const {
  RunStream* run = RunStream::Current();
  RunCat* cat = run ? run->TheCat() : nullptr;
  if (!cat) return false;
  float z = transform().position().z;
  float c = cat->transform().position().z;
  return z < c && c <= z + baseDistance * static_cast<float>(Width);
}

namespace {
FairnessVerdict JudgeOpenGround(const LaneDescription& lane, std::span<const LaneDescription>,
                                const FairnessCat&) {
  return {lane.width, "open ground"};
}
}  // namespace

void LineBase::Describe(LaneDescription& out) const {
  out.Clear();
  const glm::vec3 p = transform().position();
  out.x = p.x;
  out.z0 = p.z;
  out.width = static_cast<float>(Width);
  out.z1 = p.z + out.width;
  // Only the plain lane is known to be open ground; a kind of its own describes itself.
  if (typeid(*this) == typeid(LineBase)) {
    out.kind = "CarRoadBorad";
    out.judge = JudgeOpenGround;
  }
  static thread_local std::vector<ItemBase*> items;
  items.clear();
  gameObject().GetComponentsInChildren<ItemBase>(items);
  for (const ItemBase* item : items)
    out.pickups.push_back({item->Type, item->transform().position()});
  items.clear();
}

void LineBase::BuildGrid(std::vector<glm::vec3>& out) const {
  out.clear();
  int h = Height / 2;
  if (h % 2 != 0) h -= 1;
  if (h < 2) return;
  int e = h / 2;
  bool odd = Width % 2 != 0;
  int w = odd ? Width - 1 : Width;
  if (w < 2) return;
  glm::vec3 p = transform().position();
  for (int i = -e; i <= e - 1; ++i) {
    if (i == 0) continue;
    float x = static_cast<float>(i < 0 ? 2 * i + 1 : 2 * i - 1);
    for (int r = 0; r < w / 2; ++r) {
      float z = static_cast<float>(odd ? 2 * r + 2 : 2 * r + 1);
      out.emplace_back(p.x + x, p.y + 0.5f, p.z + z);
    }
  }
}

std::vector<glm::vec3>& LineBase::GetAvailablePosList() {
  BuildGrid(grid_);
  return grid_;
}

void LineBase::CreateItemOnGround() {
  if (ItemGenerationInfoList.empty()) return;
  PlaceItems(GetAvailablePosList());
}

void LineBase::PlaceItems(std::vector<glm::vec3>& P) {
  if (ItemGenerationInfoList.empty() || P.empty()) return;
  ResControl* res = ResControl::instance.Get();
  size_t index = 0;
  int tries = static_cast<int>(ItemGenerationInfoList.size()) + 10;
  do {
    if (tries <= 0 || index >= ItemGenerationInfoList.size()) break;
    const ItemGenerationInfo& R = ItemGenerationInfoList[index];
    // A pick-up that cannot be made fails its record, which is tried again with the tries
    // left; the failure itself is already logged by the pools.
    bool failed = false;
    for (int n = 0; n < R.MaxNum; ++n) {
      if (lc::Random::value() >= R.Rate * R.GetAddtion()) continue;
      int pick = lc::Random::Range(0, static_cast<int>(P.size()));
      glm::vec3 p = P[static_cast<size_t>(pick)];
      P.erase(P.begin() + pick);
      lc::GameObject* obj =
          res ? res->GetObjByName(ItemTypeName(R.ItemType), &gameObject()) : nullptr;
      LaneItem* item = obj ? obj->GetComponent<LaneItem>() : nullptr;
      if (!item) {
        if (obj) res->Reycle(*obj);
        failed = true;
        break;
      }
      obj->transform().SetPosition(p + glm::vec3(0, 1, 0));
      item->Born(0);
      if (P.empty()) break;
    }
    if (!failed) ++index;
    --tries;
  } while (!P.empty());
}

LC_REGISTER_COMPONENT(LineBase, "LineBase",
                      .Field("Width", &LineBase::Width)
                          .Field("Height", &LineBase::Height)
                          .Field("baseDistance", &LineBase::baseDistance)
                          .Field("disappearDistance", &LineBase::disappearDistance)
                          .Field("AB", &LineBase::AB)
                          .Field("ItemGenerationInfoList", &LineBase::ItemGenerationInfoList));

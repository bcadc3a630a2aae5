/*
 * Fills a grass lane from ResControl's objects and reports its obstacles to the fairness
 * judgement. Awake sizes the lists once; each Active rebuilds the grid, copies it for the tufts
 * and then takes a spot out of the shared list for each obstacle, so pick-ups get what remains.
 * The laid objects are remembered in three lists, through which Reycle gives them back. Describe
 * reads the obstacle list alone, so border trees and tufts never narrow the judged opening.
 */
#include "lanes/GrassLine1.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "lanes/LaneDescription.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"

namespace {
// The widest opening of the row between the walls.
FairnessVerdict JudgeGrass(const LaneDescription& lane, std::span<const LaneDescription>,
                           const FairnessCat& cat) {
  std::vector<std::pair<float, float>> blocked;
  for (const LaneBox& b : lane.solids) blocked.push_back({b.min.x, b.max.x});
  std::sort(blocked.begin(), blocked.end());
  // Sweeps from the left wall over boxes sorted by left edge; `from` is the rightmost edge covered
  // so far. With walls at -5 and 5 and boxes 0 to 3 and 1 to 2, the gaps are 5, -2 and finally 2,
  // so the widest is 5.
  float widest = 0, from = -cat.fieldHalfWidth;
  for (const auto& [x0, x1] : blocked) {
    widest = std::max(widest, x0 - from);
    // The maximum stops a box nested in an earlier one from pulling the edge back and widening the
    // next gap.
    from = std::max(from, x1);
  }
  widest = std::max(widest, cat.fieldHalfWidth - from);
  char opening[32];
  std::snprintf(opening, sizeof opening, "%.2f", double(widest));
  // Negative slack means the cat is wider than the widest opening.
  return {widest - cat.width,
          std::to_string(blocked.size()) + " obstacles; widest opening " + opening + " m"};
}
}  // namespace

void GrassLine1::Awake() {
  BuildGrid(CanPlaceItemPosList);  // sizes the spot lists for every later life
  grassSpots_.reserve(CanPlaceItemPosList.size());
  CanPlaceItemPosList.clear();
  Trees.reserve(20);
  RandomTress.reserve(8);
  grass_.reserve(10);
  // Its trees, grass tufts and items: a pooled lane's lives never grow its list of children.
  gameObject().ReserveChildren(gameObject().children().size() + 48);
  ItemGenerationInfoList = {
      {ItemType::小鱼干, 0.25f, 4}, {ItemType::猫罐头, 0.1f, 1},
      {ItemType::蜂蜜水, 0.05f, 1}, {ItemType::南北绿豆, 0.05f, 1},
      {ItemType::灵感菇, 0.03f, 1}, {ItemType::王中王火腿肠, 0.03f, 1},
      {ItemType::西瓜皮, 0.06f, 1}, {ItemType::篮球, 0.05f, 1},
      {ItemType::大便, 0.1f, 1},    {ItemType::零食袋, 0.08f, 1},
      {ItemType::金币, 0.2f, 2},    {ItemType::叮咚鸡, 0.03f, 1},
  };
}

lc::GameObject* GrassLine1::GetTree() {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* tree = res ? res->GetRandomTree(&gameObject()) : nullptr;
  if (tree) tree->SetActive(true);
  return tree;
}

lc::GameObject* GrassLine1::GetGrass() {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* tuft = res ? res->GetRandomGrass(&gameObject()) : nullptr;
  if (tuft) tuft->SetActive(true);
  return tuft;
}

void GrassLine1::Active() {
  BuildGrid(CanPlaceItemPosList);
  // Copied before obstacles take their spots, so a tuft may share a spot with an obstacle and uses
  // up no pick-up spot.
  grassSpots_ = CanPlaceItemPosList;
  // The upper bound is exclusive: with enough spots, a is 3 to 7 and g is 5 to 9.
  int a = lc::Random::Range(3, std::min(static_cast<int>(CanPlaceItemPosList.size()), 8));
  int g = lc::Random::Range(5, std::min(static_cast<int>(grassSpots_.size()), 10));

  for (int i = 0; i < 10; ++i) {
    // Local x runs from 49 down to 31 and is mirrored to the other side; the grid spots below are
    // set as world positions instead.
    float x = static_cast<float>(49 - 2 * i);
    if (lc::GameObject* t = GetTree()) {
      t->transform().SetLocalPosition({x, 0, 2});
      Trees.emplace_back(t);
    }
    if (lc::GameObject* t = GetTree()) {
      t->transform().SetLocalPosition({-x, 0, 2});
      Trees.emplace_back(t);
    }
  }

  // The cast truncates: a = 3 gives 2 obstacles, a = 7 gives 5.
  int n = static_cast<int>(static_cast<float>(a) * 0.75f);
  bool polePlaced = false;
  ResControl* res = ResControl::instance.Get();
  for (int i = 0; i < n && !CanPlaceItemPosList.empty(); ++i) {
    int pick = lc::Random::Range(0, static_cast<int>(CanPlaceItemPosList.size()));
    glm::vec3 p = CanPlaceItemPosList[static_cast<size_t>(pick)];
    lc::GameObject* obstacle = nullptr;
    if (!polePlaced && lc::Random::value() <= 0.03f) {
      obstacle = res ? res->GetObjByName("电线杆", &gameObject()) : nullptr;
      if (obstacle) obstacle->SetActive(true);
      // Set even when no pole was obtained, so an activation asks for one at most once.
      polePlaced = true;
    } else {
      obstacle = GetTree();
    }
    if (obstacle) {
      obstacle->transform().SetPosition(p);
      RandomTress.emplace_back(obstacle);
    }
    // The spot goes even if no obstacle came, so no spot is drawn twice.
    CanPlaceItemPosList.erase(CanPlaceItemPosList.begin() + pick);
  }

  for (int i = 0; i < g && !grassSpots_.empty(); ++i) {
    int pick = lc::Random::Range(0, static_cast<int>(grassSpots_.size()));
    if (lc::GameObject* tuft = GetGrass()) {
      tuft->transform().SetPosition(grassSpots_[static_cast<size_t>(pick)]);
      grass_.emplace_back(tuft);
    }
    grassSpots_.erase(grassSpots_.begin() + pick);
  }

  isActive = true;
  DisappearControl();
}

std::vector<glm::vec3>& GrassLine1::GetAvailablePosList() { return CanPlaceItemPosList; }

namespace {
// Skips references whose object is gone; the list is emptied in any case, so nothing is given back
// twice.
void GiveBack(std::vector<lc::Ref<lc::GameObject>>& objects) {
  ResControl* res = ResControl::instance.Get();
  for (auto& ref : objects)
    if (lc::GameObject* o = ref.Get(); o && res) res->Reycle(*o);
  objects.clear();
}
}  // namespace

void GrassLine1::Reycle() {
  GiveBack(Trees);
  GiveBack(RandomTress);
  GiveBack(grass_);
  LineBase::Reycle();
}

void GrassLine1::Describe(LaneDescription& out) const {
  LineBase::Describe(out);
  out.kind = "Grass";
  out.judge = JudgeGrass;
  for (const lc::Ref<lc::GameObject>& ref : RandomTress) {
    const lc::GameObject* obstacle = ref.Get();
    // An obstacle switched off, itself or through a parent, blocks nothing.
    if (!obstacle || !obstacle->activeInHierarchy()) continue;
    volumeScratch_.clear();
    obstacle->GetComponentsInChildren<lc::Collider>(volumeScratch_);
    for (const lc::Collider* c : volumeScratch_) {
      LaneBox b;
      if (!c->isTrigger && BoxBounds(c, b)) out.solids.push_back(b);
    }
  }
  volumeScratch_.clear();
}

// With the list emptied, a later Describe reports no obstacles and Reycle finds none left to
// return.
void GrassLine1::RemoveStoneAndTrees() { GiveBack(RandomTress); }

LC_REGISTER_COMPONENT(GrassLine1, "GrassLine1", .Base("LineBase"));

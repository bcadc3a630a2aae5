#include "sim/Fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "lanes/Car.h"
#include "lanes/CarBorn.h"
#include "lanes/GrassLine1.h"
#include "lanes/GroundArea.h"
#include "lanes/LineBase.h"
#include "lanes/River.h"
#include "lanes/TrainLine.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"
#include "sim/WorldBox.h"

namespace {

// Fixed by the rail lane: the light shows this long before the train sets off.
constexpr float kTrainWarning = 1.0f;

std::string Fixed(float v, int digits = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
  return buf;
}

// The world box around some volumes; false when none has a box.
bool Around(const std::vector<const lc::Collider*>& volumes, WorldBox& out) {
  bool any = false;
  for (const lc::Collider* v : volumes) {
    WorldBox b;
    if (!BoxBounds(v, b)) continue;
    out.min = any ? glm::min(out.min, b.min) : b.min;
    out.max = any ? glm::max(out.max, b.max) : b.max;
    any = true;
  }
  return any;
}

// The box around an object's volumes: the solid ones, or the triggers too.
bool VolumesOf(lc::GameObject& object, bool triggers, WorldBox& out) {
  std::vector<lc::Collider*> all;
  object.GetComponentsInChildren<lc::Collider>(all, true);
  std::vector<const lc::Collider*> chosen;
  for (const lc::Collider* v : all)
    if (triggers || !v->isTrigger) chosen.push_back(v);
  return Around(chosen, out);
}

// The largest car of the road's list, as it drives across a lane at z = 0: its length along X
// and the Z band it covers.
struct CarFootprint {
  float length = 0, z0 = 1e9f, z1 = -1e9f;
};

CarFootprint LargestCar() {
  CarFootprint f;
  ResControl* res = ResControl::instance.Get();
  if (!res) return f;
  for (const std::string& name : res->carList) {
    lc::GameObject* obj = res->GetObjByName(name);
    Car* car = obj ? obj->GetComponent<Car>() : nullptr;
    if (car) {
      // Where a road lane at the origin puts its cars, driving toward +X.
      obj->transform().SetPosition({-50, 0.1f, 1.5f});
      obj->transform().SetForward({1, 0, 0});
      std::vector<const lc::Collider*> body;
      for (const lc::Ref<lc::Collider>& v : car->BodyVolumes) body.push_back(v.Get());
      WorldBox b;
      if (Around(body, b)) {
        f.length = std::max(f.length, b.max.x - b.min.x);
        f.z0 = std::min(f.z0, b.min.z);
        f.z1 = std::max(f.z1, b.max.z);
      }
    }
    if (obj) res->Reycle(*obj);
  }
  return f;
}

FairnessRule RoadRule(CarFootprint car) {
  FairnessRule rule;
  rule.kind = "CarLine";
  rule.Applies = [](const LineBase& l) { return dynamic_cast<const CarBorn*>(&l) != nullptr; };
  rule.Judge = [car](const LineBase& l, const RoundControl& rc, const FairnessCat& cat) {
    const auto& road = static_cast<const CarBorn&>(l);
    FairnessVerdict v;
    const float gap = rc.CurrentDifficult ? rc.CurrentDifficult->CarBornIntervalRange.A : 0;
    if (road.speed <= 0) {
      v.slack = 1e9f;
      v.why = "no cars move";
      return v;
    }
    // Cars of one lane share a speed, so at any X they pass `gap` seconds apart at the least;
    // the cat needs the time one car takes to pass its width clear, then the walk across.
    const float passing = (car.length + cat.width) / road.speed;
    const float walk = (car.z1 - car.z0 + cat.depth) / cat.walkSpeed;
    v.slack = gap - passing - walk;
    v.why = "cars " + Fixed(road.speed, 1) + " m/s at least " + Fixed(gap) + " s apart pass in " +
            Fixed(passing) + " s; walking across their path takes " + Fixed(walk) + " s";
    return v;
  };
  return rule;
}

FairnessRule RailRule(float fieldHalfWidth) {
  FairnessRule rule;
  rule.kind = "TrainRoad";
  rule.Applies = [](const LineBase& l) { return dynamic_cast<const TrainLine*>(&l) != nullptr; };
  rule.Judge = [fieldHalfWidth](const LineBase& l, const RoundControl&, const FairnessCat& cat) {
    const auto& rail = static_cast<const TrainLine&>(l);
    FairnessVerdict v;
    lc::GameObject* train = rail.MyTrain.Get();
    WorldBox b;
    if (!train || !VolumesOf(*train, true, b) || rail.Speed <= 0) {
      v.slack = -1;
      v.why = "no train to judge";
      return v;
    }
    // The worst place to be when the light comes on: the side the train parks on, at the wall.
    const float park = std::abs(rail.TrainDefaultPos.x - l.transform().position().x);
    const float half = (b.max.x - b.min.x) / 2;
    const float approach = (park - half - fieldHalfWidth - cat.width / 2) / rail.Speed;
    const float walk = (b.max.z - b.min.z + cat.depth) / cat.walkSpeed;
    v.slack = kTrainWarning + approach - walk;
    v.why = "light " + Fixed(kTrainWarning, 1) + " s, train " + Fixed(rail.Speed, 0) +
            " m/s reaches the wall side " + Fixed(approach) + " s later; walking across takes " +
            Fixed(walk) + " s";
    return v;
  };
  return rule;
}

FairnessRule GrassRule(float fieldHalfWidth) {
  FairnessRule rule;
  rule.kind = "Grass";
  rule.Applies = [](const LineBase& l) { return dynamic_cast<const GrassLine1*>(&l) != nullptr; };
  rule.Judge = [fieldHalfWidth](const LineBase& l, const RoundControl&, const FairnessCat& cat) {
    const auto& grass = static_cast<const GrassLine1&>(l);
    std::vector<std::pair<float, float>> blocked;
    for (const lc::Ref<lc::GameObject>& ref : grass.RandomTress) {
      lc::GameObject* o = ref.Get();
      WorldBox b;
      if (o && VolumesOf(*o, false, b)) blocked.push_back({b.min.x, b.max.x});
    }
    std::sort(blocked.begin(), blocked.end());
    // The widest opening of the row between the walls.
    float widest = 0, from = -fieldHalfWidth;
    for (const auto& [x0, x1] : blocked) {
      widest = std::max(widest, x0 - from);
      from = std::max(from, x1);
    }
    widest = std::max(widest, fieldHalfWidth - from);
    FairnessVerdict v;
    v.slack = widest - cat.width;
    v.why = std::to_string(blocked.size()) + " obstacles; widest opening " + Fixed(widest) + " m";
    return v;
  };
  return rule;
}

FairnessRule RiverRule() {
  FairnessRule rule;
  rule.kind = "River";
  rule.Applies = [](const LineBase& l) { return dynamic_cast<const River*>(&l) != nullptr; };
  rule.Judge = [](const LineBase& l, const RoundControl& rc, const FairnessCat& cat) {
    // Footholds (wood, animals, stones and turtles) only help: a cat can always swim, for as
    // long as its power lasts. Open water (no footholds) next to open water must be swum in
    // one go: the stretch up to this lane is judged here, the whole of it at its last lane.
    float swim = float(l.Width);
    if (static_cast<const River&>(l).Type == -1) {
      auto at = std::find_if(rc.lines.begin(), rc.lines.end(),
                             [&](const lc::Ref<LineBase>& r) { return r.Get() == &l; });
      while (at != rc.lines.begin()) {
        const auto* before = dynamic_cast<const River*>((at - 1)->Get());
        if (!before || before->Type != -1) break;
        swim += float(before->Width);
        --at;
      }
    }
    const float seconds = (swim + cat.depth) / cat.walkSpeed;
    FairnessVerdict v;
    v.slack = cat.swimSeconds - seconds;
    v.why = Fixed(swim, 0) + " m to swim take " + Fixed(seconds) + " s; power lasts " +
            Fixed(cat.swimSeconds) + " s in water";
    return v;
  };
  return rule;
}

// Whether the cat, `radius` metres round, finds a way from the near edge of [z0, z1] to its far
// edge between the walls, past `blocks` (X and Z ranges). A grid of half-metre cells.
bool WayAcross(const std::vector<WorldBox>& blocks, float z0, float z1, float half, float radius) {
  constexpr float kCell = 0.5f;
  const int nx = int(2 * half / kCell), nz = std::max(1, int((z1 - z0) / kCell));
  std::vector<char> open(size_t(nx) * size_t(nz), 1);
  auto cell = [&](int i, int j) -> char& { return open[size_t(j) * size_t(nx) + size_t(i)]; };
  for (const WorldBox& b : blocks) {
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

FairnessRule AreaRule(float fieldHalfWidth) {
  FairnessRule rule;
  rule.kind = "GroundArea";
  rule.Applies = [](const LineBase& l) { return dynamic_cast<const GroundArea*>(&l) != nullptr; };
  rule.Judge = [fieldHalfWidth](const LineBase& l, const RoundControl&, const FairnessCat& cat) {
    // What stands in the cat's way: the solid volumes of the area and of what it placed (its
    // buildings, parked cars), between the floor and the cat's height. Their boxes are taken
    // square to the axes, so a turned wall may look thicker than it is, never thinner.
    std::vector<lc::Collider*> volumes;
    l.gameObject().GetComponentsInChildren<lc::Collider>(volumes);
    std::vector<WorldBox> blocks;
    for (const lc::Collider* v : volumes) {
      WorldBox b;
      if (v->isTrigger || !BoxBounds(v, b)) continue;
      if (b.max.y < 0.3f || b.min.y > 1.2f) continue;  // the floor, or overhead
      blocks.push_back(b);
    }
    const float z0 = l.transform().position().z, z1 = z0 + float(l.Width);
    const float radius = cat.width / 2;
    FairnessVerdict v;
    v.slack = -1;
    for (float extra : {0.0f, 0.25f, 0.5f, 1.0f})
      if (WayAcross(blocks, z0, z1, fieldHalfWidth, radius + extra)) v.slack = extra;
    v.why = v.slack < 0 ? std::to_string(blocks.size()) + " solid volumes leave no way across"
                        : "a way across for a cat " + Fixed(2 * (radius + v.slack)) + " m wide";
    return v;
  };
  return rule;
}

FairnessRule DividerRule() {
  FairnessRule rule;
  rule.kind = "CarRoadBorad";
  rule.Applies = [](const LineBase& l) { return typeid(l) == typeid(LineBase); };
  rule.Judge = [](const LineBase& l, const RoundControl&, const FairnessCat&) {
    return FairnessVerdict{float(l.Width), "open ground"};
  };
  return rule;
}

// The block kind as the report groups it: every grass template is "Grass".
std::string BlockKind(const std::string& lastmap) {
  return lastmap.rfind("GrassLine", 0) == 0 ? "Grass" : lastmap;
}

}  // namespace

FairnessChecker::FairnessChecker(RoundControl& rc, FairnessCat cat) : rc_(rc), cat_(cat) {
  // The checker lays the stream itself; the run's own distance task must not.
  rc_.isActive = false;
  startDistance_ = rc_.lines.size() >= 6 && rc_.lines[5].Get()
                       ? rc_.lines[5]->transform().position().z + float(rc_.lines[5]->Width)
                       : rc_.CurrentBoradDistance;
  AddRule(RoadRule(LargestCar()));
  AddRule(RailRule(cat_.fieldHalfWidth));
  AddRule(GrassRule(cat_.fieldHalfWidth));
  AddRule(RiverRule());
  AddRule(AreaRule(cat_.fieldHalfWidth));
  AddRule(DividerRule());
}

void FairnessChecker::AddRule(FairnessRule rule) {
  for (FairnessRule& r : rules_)
    if (r.kind == rule.kind) {
      r = std::move(rule);
      return;
    }
  rules_.push_back(std::move(rule));
}

void FairnessChecker::ClearStream() {
  std::vector<LineBase*> lanes;
  for (const lc::Ref<LineBase>& ref : rc_.lines)
    if (LineBase* l = ref.Get()) lanes.push_back(l);
  for (LineBase* l : lanes) l->Reycle();
  rc_.lines.clear();
}

void FairnessChecker::CheckSeed(uint64_t seed, float distance, Report& report) {
  ClearStream();
  lc::Random::InitState(seed);
  rc_.CurrentBoradDistance = startDistance_;
  rc_.GrassNum = 6;
  rc_.lastmap.clear();
  report.seeds += 1;
  for (int block = 0; rc_.CurrentBoradDistance < startDistance_ + distance; ++block) {
    // The tier in force when the cat is near enough for this block to be laid.
    rc_.playScore = std::max(0.0f, rc_.CurrentBoradDistance - float(rc_.PrePosNum) - 5);
    rc_.FreshDifficultInfo();
    const float before = rc_.CurrentBoradDistance;
    size_t first = rc_.lines.size();
    rc_.AddMap();
    if (rc_.CurrentBoradDistance <= before) break;  // nothing could be laid
    const std::string kind = BlockKind(rc_.lastmap);
    report.blocks += 1;
    report.blocksByKind[kind] += 1;
    for (size_t i = first; i < rc_.lines.size(); ++i) {
      LineBase* lane = rc_.lines[i].Get();
      if (!lane) continue;
      // The tier in force while the cat crosses this lane.
      const float z = lane->transform().position().z;
      rc_.playScore = std::max(rc_.playScore, z + float(lane->Width) - 5);
      rc_.FreshDifficultInfo();
      const FairnessRule* rule = nullptr;
      for (const FairnessRule& r : rules_)
        if (r.Applies(*lane)) rule = &r;
      if (!rule) {
        report.lanes["unchecked " + lane->gameObject().name()].lanes += 1;
        continue;
      }
      FairnessVerdict v = rule->Judge(*lane, rc_, cat_);
      KindStats& stats = report.lanes[rule->kind];
      stats.lanes += 1;
      stats.worst = std::min(stats.worst, v.slack);
      if (v.slack < 0) {
        stats.unfair += 1;
        report.unfair.push_back({seed, block, rule->kind, kind, z, std::move(v)});
      }
    }
    ClearStream();
  }
  // The lanes' own tasks end when they next look and find their lane gone: one frame.
  lc::Engine::Get().Frame(1.0f / 60.0f);
}

std::string FairnessChecker::Format(const Report& r, size_t limit) {
  std::string out = std::to_string(r.seeds) + " seeds, " + std::to_string(r.blocks) + " blocks:";
  for (const auto& [kind, n] : r.blocksByKind) out += " " + kind + " " + std::to_string(n);
  out += "\nlane kind                    lanes     unfair  worst slack\n";
  for (const auto& [kind, s] : r.lanes) {
    char line[160];
    std::snprintf(line, sizeof line, "%-26s %7ld %10ld  %s\n", kind.c_str(), s.lanes, s.unfair,
                  s.worst < 1e8f ? Fixed(s.worst).c_str() : "-");
    out += line;
  }
  for (size_t i = 0; i < r.unfair.size() && i < limit; ++i) {
    const Finding& f = r.unfair[i];
    out += "unfair: seed " + std::to_string(f.seed) + " block " + std::to_string(f.block) + " (" +
           f.blockKind + ") " + f.kind + " at z " + Fixed(f.z, 0) + ": " + f.verdict.why +
           " (short by " + Fixed(-f.verdict.slack) + ")\n";
  }
  if (r.unfair.size() > limit)
    out += "... and " + std::to_string(r.unfair.size() - limit) + " more\n";
  return out;
}

#include "sim/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "cat/CameraFollow.h"
#include "cat/CatControl.h"
#include "flow/RunTrace.h"
#include "lanes/LaneDescription.h"
#include "lanes/LineBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "roles/RunDog.h"
#include "run/RoundControl.h"
#include "ui/UIControl.h"

namespace {

constexpr float kStep = 0.1f;   // seconds per planning step
constexpr int kSteps = 25;      // planning horizon: 2.5 s
constexpr int kRestSteps = 8;   // a plan should end where the cat can stand this long
constexpr int kHalfWidth = 12;  // grid cells either side of the cat
// Grid rows behind and ahead of the cat: further ahead than a run reaches within the horizon,
// so that the grid never caps a plan.
constexpr int kBack = 16, kAhead = 4 * kSteps + 4;
constexpr int kColumns = 2 * kHalfWidth + 1, kRows = kBack + kAhead + 1;
constexpr float kCatHalf = 0.55f;  // the hit box (0.6 by 0.9), whichever way the cat faces
// Room kept from anything that moves: along Z for the cat's own error of place (movers keep
// their Z), along X for the error of time.
constexpr float kMarginZ = 0.15f, kMarginX = 0.3f;
constexpr float kFieldEdge = 29.5f;  // the side walls' inner faces, less the cat
constexpr float kFieldHalf = 30.5f;  // the side walls' inner faces
constexpr int kFramesPerPlan = 3;
constexpr float kLead = 0.35f;             // seconds of room kept from anything that moves
constexpr float kMaxLead = 3;              // metres: a train's second of warning says enough
constexpr float kAnswerDelay = 1.5f / 60;  // seconds before the cat answers the stick
constexpr float kStillMetres = 0.5f;       // moving less than this is standing still
constexpr double kStuckSeconds = 4;        // standing longer than this needs another way
constexpr double kHopelessSeconds = 8;     // ... and longer than this, any way at all
constexpr double kStalledSeconds = 5;      // getting no further for this long: any way at all
constexpr float kAreaCell = 0.5f;          // metres per cell of a map's field
constexpr float kAreaReach = 0.4f;         // the cat's reach round a solid volume
constexpr float kDogSpeed = 5.5f;          // how fast the planner lets a dog come closer
constexpr float kDogReach = 3;             // ... and how much closer, metres
constexpr float kReachRoom = 3;            // metres kept from a river's deadly reaches
constexpr float kHissRange = 5;            // a dog this close is hissed at (the hiss reaches 10 m)

struct Move {
  int dx, dz;
  bool run;
};
// In columns and rows (half a column). A creep is half a step and then a stop. Going on comes
// first: of two plans that end in the same place, the one that claims it first wins.
constexpr Move kMoves[] = {{0, 2, false},  {0, 4, true},   {0, 1, false},
                           {-1, 0, false}, {1, 0, false},  {0, 0, false},
                           {0, -1, false}, {0, -2, false}, {0, -4, true}};
constexpr signed char kForward = 0, kStay = 5;

bool Showing(const lc::Ref<lc::GameObject>& panel) {
  lc::GameObject* o = panel.Get();
  return o && o->activeSelf();
}

// The move does not turn back on the way the cat faces.
bool Along(const Move& mv, glm::vec2 facing) {
  if (mv.dx == 0 && mv.dz == 0) return true;
  return glm::dot(glm::normalize(glm::vec2(float(mv.dx), float(mv.dz))), facing) > -0.7f;
}

// The object path a click names, from its scene root.
std::string PathOf(const lc::GameObject& object) {
  std::string path = object.name();
  for (const lc::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

// How much the cat wants what a pick-up gives, by its hunger and power: 0 for nothing.
float Appetite(ItemType t, const CatControl& cat) {
  const float hunger = cat.currentHungry, power = cat.GetPower();
  switch (t) {
    case ItemType::王中王火腿肠:
      return hunger > 15 ? 3 : 0;
    case ItemType::猫罐头:
      return hunger > 8 || power < 50 ? 2 : 0;
    case ItemType::小鱼干:
      return hunger > 5 ? 1 + hunger / 50 : 0;
    case ItemType::蜂蜜水:
      return power < 60 ? 1.5f : 0;
    default:
      return 0;
  }
}
bool IsHarmful(ItemType t) {
  return t == ItemType::大便 || t == ItemType::零食袋 || t == ItemType::西瓜皮;
}

}  // namespace

void Autopilot::Drive() {
  lc::Input& input = lc::Input::Get();
  const lc::Time& time = lc::Time::Get();
  RoundControl* rc = RoundControl::Instance.Get();
  RunCat* runCat = rc ? rc->Cat.Get() : nullptr;
  CatControl* cat = runCat ? runCat->GetComponent<CatControl>() : nullptr;
  UIControl* ui = UIControl::instance.Get();

  if (!rc || !cat) {
    SetControls({0, 0}, false, false);
    return;
  }
  if (round_.Get() != rc) {
    round_ = rc;
    runStart_ = time.time;
    deathNoted_ = false;
    current_ = Result{};
    warnings_.clear();
    fields_.clear();
    framesToPlan_ = 0;
    stillSince_ = furthestAt_ = time.time;
    stillAt_ = {cat->transform().position().x, cat->transform().position().z};
    furthest_ = cat->transform().position().z;
    stillCounted_ = stuck_ = false;
  }
  // The first game's tutorial pauses the run: page through it and close it as a player would.
  if (ui && Showing(ui->TutorialPanel)) {
    SetControls({0, 0}, false, false);
    lc::GameObject* close = ui->CloseTutorialPanelBtn.Get();
    lc::GameObject* next = ui->NextTutorialPageBtn.Get();
    lc::GameObject* button = close && close->activeInHierarchy() ? close : next;
    if (button && button->activeInHierarchy() && input.clicks().empty())
      input.PushClick(PathOf(*button));
    stillSince_ = time.time;
    return;
  }
  if (!cat->isAlive) {
    if (rc->isActive && !deathNoted_ && time.time > runStart_) NoteDeath(*rc, *cat);
    SetControls({0, 0}, false, false);
    // The death screen comes up after 1.5 s and then saves; play again once it has.
    bool settled = deathNoted_ && time.unscaledTime - deathAt_ > 2.5;
    if (settled && options_.restart && ui && Showing(ui->ResultList))
      input.SetButton("Confirm", !input.GetButton("Confirm"));
    if (settled && !options_.restart) finished_ = true;
    return;
  }
  current_.score = rc->playScore;
  current_.seconds = time.time - runStart_;
  if (time.timeScale <= 0) {  // the pause menu: nothing to steer
    SetControls({0, 0}, false, false);
    return;
  }
  NoteStill(cat->transform().position(), time.time);

  if (--framesToPlan_ <= 0) {
    framesToPlan_ = kFramesPerPlan;
    Observe(*rc, *cat);
    power_ = cat->GetPower();
    maxPower_ = cat->GetMaxPower() + cat->extraPower;
    swimming_ = cat->InWater() && !cat->horse;
    swimCost_ = std::max(1.0f, cat->PowerLoseInWater);
    // The grid's step is the cat's walk, whatever it has eaten.
    const float speed = cat->eatLvDou ? 15.0f : cat->InShit ? 6.0f : cat->moveSpeed;
    float cell = speed * kStep;
    // Running spends the power a river ahead would need, unless there is plenty to spare.
    bool canRun = cat->GetPower() > 30 && !cat->InWater() && !cat->eatLvDou &&
                  (!waterAhead_ || cat->GetPower() > 90 || dogNear_);
    // A cat sets off the way it faces, whether it walks or stands.
    glm::vec3 f = cat->transform().forward();
    glm::vec2 heading{0};
    if (glm::length(glm::vec2(f.x, f.z)) > 1e-3f) heading = glm::normalize(glm::vec2(f.x, f.z));
    // What the cat is told now acts a physics step late: plan from where it will be then.
    glm::vec3 from = cat->transform().position();
    if (lc::Rigidbody* body = cat->rb.Get()) from += body->velocity() * kAnswerDelay;
    // An obstacle the cat already leans on does not hold it: it slides off along it.
    std::erase_if(obstacles_, [&](const Mover& o) { return Touches(o, from.x, from.z); });
    from_ = {from.x, from.z};
    direction_ = Plan(from, heading, cell, canRun, run_);
    // Hemmed in by dogs: better a way past them than none.
    if (!planned_ && std::erase_if(movers_, [](const Mover& m) { return m.grow > 0; }) > 0)
      direction_ = Plan(from, heading, cell, canRun, run_);
  }
  // A creep is half a step: the stick is let go before the step is done.
  const bool held = !creep_ || framesToPlan_ > 1;
  SetControls(held ? direction_ : glm::vec2(0), run_,
              dogNear_ && cat->canHaQi() && !input.GetButton("Hiss"));
}

void Autopilot::NoteStill(const glm::vec3& at, double now) {
  const glm::vec2 p{at.x, at.z};
  // Riding to and fro is no standing still, but it gets nowhere either.
  if (at.z > furthest_ + 1) furthest_ = at.z, furthestAt_ = now;
  stalled_ = now - furthestAt_ > kStalledSeconds;
  if (glm::distance(p, stillAt_) > kStillMetres) {
    stillAt_ = p;
    stillSince_ = now;
    stillCounted_ = stuck_ = hopeless_ = false;
    return;
  }
  const double still = now - stillSince_;
  current_.longestStill = std::max(current_.longestStill, still);
  if (still > 5 && !stillCounted_) {
    stillCounted_ = true;
    current_.stills += 1;
  }
  stuck_ = still > kStuckSeconds;
  hopeless_ = still > kHopelessSeconds;
}

void Autopilot::NoteDeath(RoundControl& rc, CatControl&) {
  deathNoted_ = true;
  deathAt_ = lc::Time::Get().unscaledTime;
  Result r = current_;
  r.score = rc.playScore;
  if (RunTrace* trace = RunTrace::current.Get()) r.death = trace->lastDeath();
  r.seconds = lc::Time::Get().time - runStart_;
  results_.push_back(std::move(r));
}

std::string Autopilot::Report(uint64_t seed) const {
  std::string out;
  auto line = [&](const Result& r) {
    lc::ordered_json j;
    j["seed"] = seed;
    j["score"] = r.score;
    j["death"] = r.death;
    j["seconds"] = r.seconds;
    j["lane"] = r.lane;
    j["still"] = std::round(r.longestStill * 10) / 10;
    j["stills"] = r.stills;
    out += j.dump() + "\n";
  };
  for (const Result& r : results_) line(r);
  if (round_.IsValid() && !deathNoted_) line(current_);
  return out;
}

void Autopilot::SetControls(glm::vec2 d, bool run, bool hiss) {
  lc::Input& input = lc::Input::Get();
  // The stick turns by the camera's angle on its way to the cat; turn the other way first.
  float a = 0;
  if (CameraFollow* follow = CameraFollow::instance.Get())
    a = glm::radians(follow->StickFixedAngle);
  glm::vec2 stick{d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
  input.SetStick(stick);
  if (input.GetButton("Run") != run) input.SetButton("Run", run);
  if (input.GetButton("Hiss") != hiss) input.SetButton("Hiss", hiss);
}

const LaneDescription* Autopilot::Described(const RoundControl& rc, size_t at) {
  if (at >= rc.lines.size()) return nullptr;
  const LineBase* lane = rc.lines[at].Get();
  if (!lane) return nullptr;
  if (seen_.size() < rc.lines.size()) seen_.resize(rc.lines.size());
  if (described_.size() < rc.lines.size()) described_.resize(rc.lines.size(), 0);
  if (!described_[at]) {
    lane->Describe(seen_[at]);
    described_[at] = 1;
  }
  return &seen_[at];
}

int Autopilot::AreaField::Cell(float x, float z) const {
  const int i = int(std::floor((x + kFieldHalf) / kAreaCell));
  const int j = int(std::floor((z - (z0 - 0.5f)) / kAreaCell));
  if (i < 0 || i >= nx || j < 0 || j >= nz) return -1;
  return j * nx + i;
}

const Autopilot::AreaField& Autopilot::FieldOf(const void* lane, const LaneDescription& d) {
  for (const AreaField& f : fields_)
    if (f.lane == lane && f.z0 == d.z0) return f;
  AreaField& f = fields_.emplace_back();
  f.lane = lane;
  f.z0 = d.z0;
  f.z1 = d.z1;
  f.nx = int(2 * kFieldHalf / kAreaCell);
  f.nz = int((d.z1 - d.z0 + 1) / kAreaCell) + 1;
  const size_t cells = size_t(f.nx) * size_t(f.nz);
  f.blocked.assign(cells, 0);
  f.left.assign(cells, -1);
  auto centre = [&](int c) {
    return glm::vec2(-kFieldHalf + (float(c % f.nx) + 0.5f) * kAreaCell,
                     f.z0 - 0.5f + (float(c / f.nx) + 0.5f) * kAreaCell);
  };
  // What stands in the way of a walker: the solid volumes between the floor and its height, and
  // the shock areas the cat keeps out of.
  auto walkerMeets = [](const LaneBox& b) { return b.max.y >= 0.3f && b.min.y <= 1.2f; };
  auto block = [&](const LaneBox& b) {
    // The cells whose middles lie within the cat's reach of the volume.
    auto first = [](float from) { return int(std::floor(from / kAreaCell - 0.5f)) + 1; };
    auto last = [](float to) { return int(std::ceil(to / kAreaCell - 0.5f)) - 1; };
    const int i0 = std::max(0, first(b.min.x - kAreaReach + kFieldHalf));
    const int i1 = std::min(f.nx - 1, last(b.max.x + kAreaReach + kFieldHalf));
    const int j0 = std::max(0, first(b.min.z - kAreaReach - f.z0 + 0.5f));
    const int j1 = std::min(f.nz - 1, last(b.max.z + kAreaReach - f.z0 + 0.5f));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) f.blocked[size_t(j * f.nx + i)] = 1;
  };
  for (const LaneBox& b : d.solids)
    if (walkerMeets(b)) block(b);
  for (const LaneBox& b : d.deadly) block(b);
  // The walk left from every open cell to the far edge, the shortest way: a pipe's mouth is as
  // far as its exit.
  heap_.clear();
  auto push = [&](int c, float v) {
    if (f.blocked[size_t(c)] || (f.left[size_t(c)] >= 0 && f.left[size_t(c)] <= v)) return;
    f.left[size_t(c)] = v;
    heap_.push_back({-v, c});
    std::push_heap(heap_.begin(), heap_.end());
  };
  for (int c = 0; c < int(cells); ++c)
    if (centre(c).y >= f.z1) push(c, 0);
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end());
    auto [negative, c] = heap_.back();
    heap_.pop_back();
    const float v = -negative;
    if (v > f.left[size_t(c)]) continue;
    const int i = c % f.nx, j = c / f.nx;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        if ((di == 0 && dj == 0) || i + di < 0 || i + di >= f.nx || j + dj < 0 || j + dj >= f.nz)
          continue;
        // No corner cutting past a solid.
        if (di != 0 && dj != 0 &&
            (f.blocked[size_t(j * f.nx + i + di)] || f.blocked[size_t((j + dj) * f.nx + i)]))
          continue;
        push((j + dj) * f.nx + i + di, v + kAreaCell * (di != 0 && dj != 0 ? 1.414f : 1.0f));
      }
    const glm::vec2 here = centre(c);
    for (const LaneDescription::Pipe& pipe : d.pipes) {
      if (glm::distance(glm::vec2(pipe.exit.x, pipe.exit.z), here) > kAreaCell) continue;
      for (float x = pipe.mouth.min.x; x <= pipe.mouth.max.x; x += kAreaCell / 2)
        for (float z = pipe.mouth.min.z; z <= pipe.mouth.max.z; z += kAreaCell / 2)
          if (int m = f.Cell(x, z); m >= 0) push(m, v + 1);
    }
  }
  heap_.clear();
  return f;
}

float Autopilot::Progress(float x, float z, bool& inMap) const {
  inMap = false;
  for (const AreaField* f : fieldsInView_) {
    if (!f->Covers(z)) continue;
    const int c = f->Cell(x, z);
    if (c < 0) continue;
    inMap = true;
    const float left = f->left[size_t(c)];
    // A pocket with no way on is worth less than the near edge.
    return left < 0 ? f->z0 - 10 : std::min(z, f->z1 - left);
  }
  return z;
}

void Autopilot::Observe(RoundControl& rc, CatControl& cat) {
  movers_.clear();
  obstacles_.clear();
  footholds_.clear();
  water_.clear();
  waterAhead_ = false;
  fieldsInView_.clear();
  dogNear_ = false;
  std::fill(described_.begin(), described_.end(), 0);
  const double now = lc::Time::Get().unscaledTime;
  const glm::vec3 p = cat.transform().position();
  const float nearZ = p.z - kBack * 0.25f - 3, farZ = p.z + kAhead * 0.25f + 3;
  float bestFood = 1e9f;
  // Food the cat has stood still for is out of its reach: it goes on without for a while.
  if (stuck_ && food_) foodOffUntil_ = now + 8;
  food_ = false;
  current_.lane.clear();
  std::erase_if(fields_, [&](const AreaField& f) { return f.z1 < nearZ - 10; });

  auto pickups = [&](const LaneDescription& d) {
    for (const LaneDescription::Pickup& item : d.pickups) {
      const glm::vec3 q = item.at;
      if (IsHarmful(item.type)) {
        obstacles_.push_back({q.x - 0.6f, q.x + 0.6f, q.z - 0.6f, q.z + 0.6f});
        continue;
      }
      const float want = now < foodOffUntil_ ? 0 : Appetite(item.type, cat);
      if (want <= 0 || q.z < p.z - 6 || std::abs(q.x) > kFieldEdge) continue;
      // Behind costs twice: the way on is ahead.
      const float way = std::abs(q.x - p.x) + (q.z >= p.z ? q.z - p.z : 2 * (p.z - q.z));
      const float cost = way / want;
      if (way < 20 && cost < bestFood) bestFood = cost, food_ = true, foodAt_ = {q.x, q.z};
    }
  };

  for (size_t at = 0; at < rc.lines.size(); ++at) {
    const LineBase* lane = rc.lines[at].Get();
    if (!lane) continue;
    const float z0 = lane->transform().position().z, z1 = z0 + float(lane->Width);
    if (z1 < nearZ || z0 > farZ) continue;
    const LaneDescription& d = *Described(rc, at);
    if (p.z >= d.z0 && p.z < d.z1) current_.lane = d.kind[0] ? d.kind : lane->gameObject().name();

    if (d.water.present) {
      // A stretch of water, lane after lane: the plan swims it on the power the cat has, or
      // rides what floats, or waits on the bank.
      size_t last = at;
      while (Described(rc, last + 1) && seen_[last + 1].water.present) ++last;
      water_.push_back({z0, seen_[last].z1});
      if (z0 > p.z && z0 < p.z + 14) waterAhead_ = true;
      for (size_t k = at; k <= last; ++k) {
        const LaneDescription& w = seen_[k];
        for (const LaneMover& m : w.footholds)
          footholds_.push_back({m.box.min.x, m.box.max.x, m.box.min.z, m.box.max.z, m.vx, m.start});
        // What bites and kills in the water is kept clear of; it makes no lane of its rows.
        for (const LaneMover& m : w.biters) {
          movers_.push_back({m.box.min.x, m.box.max.x, m.box.min.z, m.box.max.z, m.vx, 0, false});
          movers_.back().straight = false;
        }
        // The river's far reaches are kept well clear of: what floats carries the cat there.
        for (const LaneBox& b : w.deadly) {
          movers_.push_back(
              {b.min.x - kReachRoom, b.max.x + kReachRoom, b.min.z, b.max.z, 0, 0, false});
          movers_.back().straight = false;
        }
        pickups(w);
        if (p.z >= w.z0 && p.z < w.z1) current_.lane = w.kind;
      }
      at = last;
      continue;
    }
    if (d.road.present) {
      // Cars not yet seen take the room of those seen (or of the whole lane, before any).
      float half = 4, band0 = 1e9f, band1 = -1e9f;
      for (const LaneMover& car : d.cars) {
        const LaneBox& b = car.box;
        movers_.push_back({b.min.x, b.max.x, b.min.z, b.max.z, car.vx, 0, false});
        half = std::max(half, (b.max.x - b.min.x) / 2);
        band0 = std::min(band0, b.min.z);
        band1 = std::max(band1, b.max.z);
      }
      if (band0 > band1) band0 = z0 + 0.2f, band1 = z1 - 0.2f;
      // Whatever the road sends from now on, as early as it could.
      const float from = d.road.fromX;
      movers_.push_back({from - half, from + half, band0, band1, d.road.vx, 0, true});
    } else if (d.rail.present) {
      if (d.rail.light == RailLight::Dark) {
        // Dark: a light may come on while the cat crosses, and it would then have a second
        // and more to clear the track, as a player does. The rows still count as a lane.
        warnings_.erase(lane);
        Mover rows;
        rows.z0 = z0 + 0.5f;
        rows.z1 = z1 - 0.5f;
        rows.rowsOnly = true;
        movers_.push_back(rows);
      } else {
        // The light is on: the train leaves a while after it came on, then runs.
        float start = 0;
        if (d.rail.light == RailLight::Running) {
          warnings_.erase(lane);
        } else {
          double seen = warnings_.emplace(lane, now).first->second;
          start = std::max(0.0f, float(seen + d.rail.warning - now) - 0.1f);
        }
        for (const LaneMover& m : d.train) {
          const LaneBox& b = m.box;
          movers_.push_back({b.min.x, b.max.x, b.min.z, b.max.z, m.vx, start, false});
        }
      }
    } else if (d.map) {
      fieldsInView_.push_back(&FieldOf(lane, d));
      for (const LaneBox& b : d.deadly) {
        movers_.push_back({b.min.x, b.max.x, b.min.z, b.max.z, 0, 0, false});
        movers_.back().straight = false;
      }
    } else {
      for (const LaneBox& b : d.solids) obstacles_.push_back({b.min.x, b.max.x, b.min.z, b.max.z});
    }
    pickups(d);
  }

  for (const lc::Ref<RunDog>& ref : rc.DogList) {
    RunDog* dog = ref.Get();
    if (!dog || !dog->IsActive()) continue;
    glm::vec3 q = dog->transform().position();
    if (glm::distance(glm::vec2(q.x, q.z), glm::vec2(p.x, p.z)) < kHissRange) dogNear_ = true;
    Mover m{q.x - 1.2f, q.x + 1.2f, q.z - 1.2f, q.z + 1.2f, 0, 0, false};
    m.grow = kDogSpeed;
    m.reach = kDogReach;
    m.straight = false;
    movers_.push_back(m);
  }
}

bool Autopilot::Touches(const Mover& o, float x, float z) {
  // Obstacles only stop the cat, which slides along them: its narrower side is enough.
  constexpr float r = 0.35f;
  return x + r > o.x0 && x - r < o.x1 && z + r > o.z0 && z - r < o.z1;
}

bool Autopilot::Blocked(float x, float z) const {
  for (const Mover& o : obstacles_)
    if (Touches(o, x, z)) return true;
  // The cell the cat stands in does not hold it: it slides off whatever it leans on.
  for (const AreaField* f : fieldsInView_) {
    if (!f->Covers(z)) continue;
    const int c = f->Cell(x, z);
    if (c >= 0 && f->blocked[size_t(c)] && c != f->Cell(from_.x, from_.y)) return true;
  }
  return false;
}

int Autopilot::FootAt(float x, float z, int step) const {
  const float t = float(step) * kStep;
  // The cat stands on what is under its middle, with a little room either way.
  constexpr float kInX = 0.25f, kInZ = 0.15f;
  for (size_t k = 0; k < footholds_.size(); ++k) {
    const Foothold& f = footholds_[k];
    if (f.until > 0 && t > f.until - 0.15f) continue;
    const float dx = f.vx * t;
    if (x > f.x0 + dx + kInX && x < f.x1 + dx - kInX && z > f.z0 + kInZ && z < f.z1 - kInZ)
      return int(k);
  }
  return -1;
}

bool Autopilot::Safe(float x, float z, int step, const std::vector<int>& near) const {
  const float t0 = float(step) * kStep, t1 = t0 + kStep;
  const float rz = kCatHalf + kMarginZ, r = kCatHalf + kMarginX;
  for (int k : near) {
    const Mover& m = movers_[size_t(k)];
    const float g = std::min(m.grow * t1, m.reach);
    if (z + rz <= m.z0 - g || z - rz >= m.z1 + g) continue;
    float a, b;
    if (m.stream) {
      a = 0;
      b = m.vx * t1;
    } else {
      a = m.vx * std::max(0.0f, t0 - m.start);
      b = m.vx * std::max(0.0f, t1 - m.start);
    }
    // A few frames pass between seeing and the cat answering: movers are given that lead.
    const float lead = std::min(std::abs(m.vx) * kLead, kMaxLead) + g;
    if (x + r > m.x0 + std::min(a, b) - lead && x - r < m.x1 + std::max(a, b) + lead) return false;
  }
  return true;
}

glm::vec2 Autopilot::Plan(const glm::vec3& origin, glm::vec2 heading, float cell, bool canRun,
                          bool& run) {
  // Columns are a walking step apart, rows half of one, so that the cat can stop in the narrow
  // strip between two roads. reach[cell]: the first move of a plan that is there now, or -1.
  const float row = cell / 2;
  constexpr int kCells = kColumns * kRows;
  std::vector<signed char> reach(kCells, -1), next(kCells, -1);
  std::vector<signed char> blocked(kCells, -1);
  auto index = [](int i, int j) { return (i + kHalfWidth) * kRows + (j + kBack); };
  auto inside = [](int i, int j) {
    return i >= -kHalfWidth && i <= kHalfWidth && j >= -kBack && j <= kAhead;
  };
  auto worldX = [&](int i) { return origin.x + float(i) * cell; };
  auto worldZ = [&](int j) { return origin.z + float(j) * row; };
  auto isBlocked = [&](int i, int j) {
    signed char& b = blocked[size_t(index(i, j))];
    if (b < 0) b = Blocked(worldX(i), worldZ(j)) ? 1 : 0;
    return b == 1;
  };
  // The movers each row may meet, so that a cell is checked against its own few.
  rowMovers_.resize(kRows);
  for (int j = -kBack; j <= kAhead; ++j) {
    std::vector<int>& near = rowMovers_[size_t(j + kBack)];
    near.clear();
    const float z = worldZ(j), rz = kCatHalf + kMarginZ;
    for (size_t k = 0; k < movers_.size(); ++k) {
      const Mover& m = movers_[k];
      if (m.rowsOnly) continue;
      const float g = std::min(m.grow * (kSteps + kRestSteps) * kStep, m.reach);
      if (z + rz > m.z0 - g && z - rz < m.z1 + g) near.push_back(int(k));
    }
  }
  safeCache_.assign(size_t(kCells) * (kSteps + kRestSteps), -1);
  auto isSafe = [&](int i, int j, int step) {
    signed char& s = safeCache_[size_t(step) * kCells + size_t(index(i, j))];
    if (s < 0) s = Safe(worldX(i), worldZ(j), step, rowMovers_[size_t(j + kBack)]) ? 1 : 0;
    return s == 1;
  };
  // Rows of water: the cat swims across them straight, unless something bears it.
  std::vector<char> wet(kRows, 0);
  for (int j = -kBack; j <= kAhead; ++j)
    for (const glm::vec2& w : water_)
      if (worldZ(j) > w.x + 0.1f && worldZ(j) < w.y - 0.1f) wet[size_t(j + kBack)] = 1;
  auto isWet = [&](int j) { return wet[size_t(j + kBack)] != 0; };
  footCache_.assign(size_t(kCells) * (kSteps + 1), -2);
  auto footAt = [&](int i, int j, int step) -> int {
    if (!isWet(j)) return -1;
    int16_t& s = footCache_[size_t(step) * kCells + size_t(index(i, j))];
    if (s == -2) s = static_cast<int16_t>(FootAt(worldX(i), worldZ(j), step));
    return s;
  };
  // Columns a foothold carries the cat in one step, its drift rounded along the way.
  auto drift = [&](int foot, int step) {
    const float v = footholds_[size_t(foot)].vx * kStep / cell;
    return int(std::lround(v * float(step + 1))) - int(std::lround(v * float(step)));
  };
  // The cat sets off the way it faces and turns over a few frames: a move that turns ends
  // the step carried the old way too (a quarter turn) or goes nowhere (a half turn).
  auto turned = [&](const Move& mv, glm::vec2 face, int& di, int& dj) {
    di = mv.dx;
    dj = mv.dz;
    if (mv.dx == 0 && mv.dz == 0) return;
    glm::vec2 d = glm::normalize(glm::vec2(float(mv.dx), float(mv.dz)));
    float along = glm::dot(d, face);
    if (along > 0.7f) return;
    const int driftI = int(std::lround(face.x)), driftJ = int(std::lround(face.y * 1.5f));
    if (along < -0.7f) {
      di = driftI;
      dj = driftJ;
    } else {
      di += driftI;
      dj += driftJ;
    }
  };
  // Rows in the way of a road's cars or a train: the cat crosses them straight and without a
  // stop, never sidling.
  std::vector<char> lane(kRows, 0);
  for (int j = -kBack; j <= kAhead; ++j) {
    float z = worldZ(j), r = kCatHalf;
    for (const Mover& m : movers_)
      if ((m.vx != 0 || m.rowsOnly) && m.straight && z + r > m.z0 && z - r < m.z1)
        lane[size_t(j + kBack)] = 1;
  }
  auto inLane = [&](int j) { return lane[size_t(j + kBack)] != 0; };
  // Rows right beside a lane: a turn there carries the cat on into the lane before it is
  // round, so it goes straight or stands.
  auto byLane = [&](int j) {
    for (int k = -2; k <= 2; ++k)
      if (j + k >= -kBack && j + k <= kAhead && inLane(j + k)) return true;
    return false;
  };

  // The way each move faces; standing keeps the cat's own.
  glm::vec2 facing[std::size(kMoves)];
  for (size_t m = 0; m < std::size(kMoves); ++m) {
    const Move& mv = kMoves[m];
    facing[m] =
        mv.dx == 0 && mv.dz == 0 ? heading : glm::normalize(glm::vec2(float(mv.dx), float(mv.dz)));
  }

  // Beside the first move, each cell keeps the plan's first real move: the way the cat faces
  // from then on. While it has not left its place it turns as it does now (and drifts); once
  // off, a plan may turn a quarter but never back, which costs more than it looks.
  constexpr signed char kStart = 100;
  std::vector<signed char> face(kCells, -1), nextFace(kCells, -1);
  // Steps swum so far on the way to each cell (the least of the plans there): power drains
  // fast in the water, and a plan that swims further than the power lasts drowns.
  std::vector<unsigned char> swum(kCells, 0), nextSwum(kCells, 0);
  // A cat that has waited long with all the power it can have swims for it: it would starve.
  // A cat already swimming has no choice left but a way out, whatever its power.
  const bool swimAnyway = ((hopeless_ || stalled_) && power_ >= maxPower_ - 1) || swimming_;
  const int swimSteps = swimAnyway ? 250 : int(std::max(0.0f, power_ - 3) / (swimCost_ * kStep));
  reach[size_t(index(0, 0))] = kStart;
  int depth = 0;
  for (int step = 0; step < kSteps; ++step) {
    std::fill(next.begin(), next.end(), -1);
    std::fill(nextSwum.begin(), nextSwum.end(), 255);
    bool any = false;
    for (int i = -kHalfWidth; i <= kHalfWidth; ++i)
      for (int j = -kBack; j <= kAhead; ++j) {
        const size_t at = size_t(index(i, j));
        signed char first = reach[at];
        // Where the cat stands now may already be in danger; what counts is getting away.
        if (first < 0 || (first != kStart && !isSafe(i, j, step))) continue;
        const signed char f = face[at];
        const int foot = footAt(i, j, step);
        const int carried = foot >= 0 ? drift(foot, step) : 0;
        for (int m = 0; m < int(std::size(kMoves)); ++m) {
          const Move& mv = kMoves[m];
          if (mv.run && !canRun) continue;
          int di = mv.dx, dj = mv.dz;
          if (f < 0)
            turned(mv, heading, di, dj);
          else if (!Along(mv, facing[size_t(f)]))
            continue;
          // An obstacle in the way of the drift takes it: the cat slides along and turns.
          if ((di != mv.dx || dj != mv.dz) && inside(i + di, j + dj) && isBlocked(i + di, j + dj)) {
            bool back = glm::dot(glm::vec2(float(mv.dx), float(mv.dz)), heading) < 0;
            di = back ? 0 : mv.dx;
            dj = back ? 0 : mv.dz;
          }
          const int own = di;
          di += carried;
          int ni = i + di, nj = j + dj;
          // The side walls stop the cat; it slides along them.
          while (std::abs(worldX(ni)) > kFieldEdge && ni != i) ni += ni > i ? -1 : 1;
          // A step into the wall is no step: standing still says so.
          if (ni == i && di != 0 && dj == 0 && m != kStay) continue;
          di = ni - i;
          if (!inside(ni, nj)) continue;
          // In the water a cat swims at its walk, and running is no faster.
          if (mv.run && (isWet(j) || isWet(nj))) continue;
          const bool swims = isWet(nj) && footAt(ni, nj, step + 1) < 0;
          const int swam = swum[at] + (swims ? 1 : 0);
          // Of two plans that get there as soon, the one that swims less wins, then the one
          // that sets off now rather than waits: waiting first is always a way to get there.
          const signed char claim = first == kStart ? static_cast<signed char>(m) : first;
          const size_t there = size_t(index(ni, nj));
          if (swam > swimSteps || nextSwum[there] < swam ||
              (nextSwum[there] == swam && (next[there] != kStay || claim == kStay)))
            continue;
          if (own != 0 && foot < 0 && (byLane(j) || byLane(nj))) continue;
          // Nor does it linger there: in the way, only a walk or a run goes on.
          if (inLane(nj) && std::abs(dj) < 2) continue;
          // In the water it swims on, or stands on what bears it.
          if (swims && own == 0 && std::abs(dj) < 2) continue;
          // Every row passed on the way counts.
          bool ok = true;
          int sign = dj > 0 ? 1 : -1;
          for (int k = 1; ok && k < std::abs(dj); ++k)
            ok = !isBlocked(ni, j + sign * k) && isSafe(ni, j + sign * k, step);
          ok = ok && !isBlocked(ni, nj) && isSafe(ni, nj, step);
          if (!ok) continue;
          const size_t to = size_t(index(ni, nj));
          next[to] = claim;
          nextFace[to] = f >= 0 || m == kStay ? f : static_cast<signed char>(m);
          nextSwum[to] = static_cast<unsigned char>(swam);
          any = true;
        }
      }
    if (!any) break;
    std::swap(reach, next);
    std::swap(face, nextFace);
    std::swap(swum, nextSwum);
    depth = step + 1;
  }

  // The walk to the food round what stands in the way, from every cell; none: it cannot be had.
  bool food = food_;
  if (food) {
    constexpr float kFar = 1e9f;
    foodLeft_.assign(kCells, kFar);
    const int fi =
        std::clamp(int(std::lround((foodAt_.x - origin.x) / cell)), -kHalfWidth, kHalfWidth);
    const int fj = std::clamp(int(std::lround((foodAt_.y - origin.z) / row)), -kBack, kAhead);
    heap_.clear();
    auto push = [&](int i, int j, float v) {
      if (!inside(i, j) || isBlocked(i, j)) return;
      float& left = foodLeft_[size_t(index(i, j))];
      if (left <= v) return;
      left = v;
      heap_.push_back({-v, index(i, j)});
      std::push_heap(heap_.begin(), heap_.end());
    };
    push(fi, fj, 0);
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end());
      auto [negative, c] = heap_.back();
      heap_.pop_back();
      const float v = -negative;
      const int i = c / kRows - kHalfWidth, j = c % kRows - kBack;
      if (v > foodLeft_[size_t(c)]) continue;
      push(i + 1, j, v + cell);
      push(i - 1, j, v + cell);
      push(i, j + 1, v + row);
      push(i, j - 1, v + row);
    }
    food = foodLeft_[size_t(index(0, 0))] < kFar;
  }

  run = false;
  creep_ = false;
  planned_ = depth > 0;
  if (depth == 0) {
    // Nothing keeps the room the plan wants: the first move that is clear of every mover by
    // the cat's own size alone, standing still and backing off first; else forward.
    auto clear = [&](float x, float z) {
      for (const Mover& m : movers_) {
        if (m.rowsOnly || z + 0.5f <= m.z0 || z - 0.5f >= m.z1) continue;
        const float a = m.stream ? 0 : m.vx * std::max(0.0f, kStep - m.start);
        const float b = m.stream ? m.vx * kStep : a;
        if (x + 0.4f > m.x0 + std::min(0.0f, std::min(a, b)) &&
            x - 0.4f < m.x1 + std::max(0.0f, std::max(a, b)))
          return false;
      }
      return true;
    };
    for (int m : {int(kStay), 7, 6, 3, 4, 0, 1}) {
      const Move& mv = kMoves[m];
      const float x = worldX(mv.dx), z = worldZ(mv.dz);
      if ((mv.run && !canRun) || !clear(x, z) || (mv.dx != 0 && isBlocked(mv.dx, mv.dz))) continue;
      lastMove_ = m;
      run = mv.run;
      return glm::length(glm::vec2(mv.dx, mv.dz)) > 0
                 ? glm::normalize(glm::vec2(float(mv.dx), float(mv.dz)))
                 : glm::vec2(0);
    }
    lastMove_ = kForward;
    return {0, 1};
  }
  float best = -1e9f;
  int bestMove = kStay;
  for (int i = -kHalfWidth; i <= kHalfWidth; ++i)
    for (int j = -kBack; j <= kAhead; ++j) {
      signed char first = reach[size_t(index(i, j))];
      if (first < 0) continue;
      const float x = worldX(i), z = worldZ(j);
      bool inMap = false;
      const float progress = Progress(x, z, inMap);
      // Forward (near the middle, outside maps); a cat that wants food goes for it first.
      float score = progress - (inMap ? 0.1f : 0.35f) * std::abs(x);
      if (food) score = 0.2f * score - std::min(foodLeft_[size_t(index(i, j))], 30.0f);
      if (isWet(j) && footAt(i, j, depth) < 0) {
        // Out of power in the water whatever it does: the nearest bank, either way.
        float nearest = 1e9f, far = z;
        for (const glm::vec2& w : water_)
          if (z > w.x && z < w.y) nearest = std::min(w.y - z, z - w.x), far = w.y;
        const float left = power_ - float(swum[size_t(index(i, j))]) * swimCost_ * kStep;
        const bool shortOfPower = left < (far - z + 0.5f) / (cell / kStep) * swimCost_ * 1.1f;
        if (depth < kSteps || (swimming_ && shortOfPower)) score = 0.1f * progress - 3 * nearest;
      }
      if (depth == kSteps) {
        const int foot = footAt(i, j, depth);
        bool rest = true;
        if (foot >= 0) {
          // Riding: where the foothold takes it must stay clear of the river's ends.
          const float ahead = x + footholds_[size_t(foot)].vx * 1.2f;
          rest = std::abs(ahead) < 25;
        } else if (isWet(j)) {
          // Swimming on: the power left must last to the far bank.
          float bank = z;
          for (const glm::vec2& w : water_)
            if (z > w.x && z < w.y) bank = w.y;
          const float left = power_ - float(swum[size_t(index(i, j))]) * swimCost_ * kStep;
          rest = false;
          if (!swimAnyway && left < (bank - z + 0.5f) / (cell / kStep) * swimCost_ * 1.1f)
            score -= 30;  // it would drown on the way
        } else {
          for (int s = kSteps; s < kSteps + kRestSteps && rest; ++s) rest = isSafe(i, j, s);
        }
        if (!rest) score -= 3;
      }
      // A cat stuck in one place tries elsewhere.
      if (stuck_) score += 0.4f * (std::abs(x - origin.x) + std::abs(z - origin.z));
      // Keep to a plan rather than dither, and of equal plans take the one that goes now.
      if (first == lastMove_ && first != kStay) score += 0.3f;
      score += 0.1f * float(kMoves[first].dz) - (first == kStay ? 0.15f : 0);
      if (score > best) best = score, bestMove = first;
    }
  lastMove_ = bestMove;
  const Move& mv = kMoves[bestMove];
  run = mv.run;
  creep_ = std::abs(mv.dz) == 1 && mv.dx == 0;
  glm::vec2 d{float(mv.dx), float(mv.dz > 0 ? 1 : mv.dz < 0 ? -1 : 0)};
  return glm::length(d) > 0 ? glm::normalize(d) : d;
}

#include "sim/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "cat/CameraFollow.h"
#include "cat/CatControl.h"
#include "flow/RunTrace.h"
#include "lanes/LaneDescription.h"
#include "lanes/LineBase.h"
#include "platform/assets/Json.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "run/RoundControl.h"
#include "run/RunDog.h"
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
constexpr float kMarginZ = 0.12f, kMarginX = 0.3f;
constexpr float kFieldEdge = 29.5f;  // the side walls' inner faces, less the cat
constexpr int kFramesPerPlan = 3;
constexpr float kLead = 0.25f;             // seconds of room kept from anything that moves
constexpr float kMaxLead = 3;              // metres: a train's second of warning says enough
constexpr float kAnswerDelay = 1.5f / 60;  // seconds before the cat answers the stick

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

bool Hungry(const CatControl& cat) { return cat.currentHungry > 30; }

bool IsFood(ItemType t) {
  return t == ItemType::小鱼干 || t == ItemType::猫罐头 || t == ItemType::王中王火腿肠;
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
    framesToPlan_ = 0;
  }
  // The first game's tutorial pauses the run: page through it and close it as a player would.
  if (ui && Showing(ui->TutorialPanel)) {
    SetControls({0, 0}, false, false);
    lc::GameObject* close = ui->CloseTutorialPanelBtn.Get();
    lc::GameObject* next = ui->NextTutorialPageBtn.Get();
    lc::GameObject* button = close && close->activeInHierarchy() ? close : next;
    if (button && button->activeInHierarchy() && input.clicks().empty())
      input.PushClick(PathOf(*button));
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

  if (--framesToPlan_ <= 0) {
    framesToPlan_ = kFramesPerPlan;
    Observe(*rc, *cat);
    float cell = cat->moveSpeed * kStep;
    bool canRun = cat->GetPower() > 30 && !cat->InWater();
    // A cat sets off the way it faces, whether it walks or stands.
    glm::vec3 f = cat->transform().forward();
    glm::vec2 heading{0};
    if (glm::length(glm::vec2(f.x, f.z)) > 1e-3f) heading = glm::normalize(glm::vec2(f.x, f.z));
    // What the cat is told now acts a physics step late: plan from where it will be then.
    glm::vec3 from = cat->transform().position();
    if (lc::Rigidbody* body = cat->rb.Get()) from += body->velocity() * kAnswerDelay;
    // An obstacle the cat already leans on does not hold it: it slides off along it.
    std::erase_if(obstacles_, [&](const Mover& o) { return Touches(o, from.x, from.z); });
    direction_ = Plan(from, heading, cell, canRun, run_);
  }
  SetControls(direction_, run_, dogNear_ && cat->canHaQi() && !input.GetButton("Hiss"));
}

void Autopilot::NoteDeath(RoundControl& rc, CatControl&) {
  deathNoted_ = true;
  deathAt_ = lc::Time::Get().unscaledTime;
  Result r;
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

void Autopilot::Observe(RoundControl& rc, CatControl& cat) {
  movers_.clear();
  obstacles_.clear();
  dogNear_ = false;
  std::fill(described_.begin(), described_.end(), 0);
  const double now = lc::Time::Get().unscaledTime;
  const glm::vec3 p = cat.transform().position();
  const float nearZ = p.z - kBack * 0.25f - 3, farZ = p.z + kAhead * 0.25f + 3;
  float bestFood = 1e9f;
  food_ = false;

  for (size_t at = 0; at < rc.lines.size(); ++at) {
    const LineBase* lane = rc.lines[at].Get();
    if (!lane) continue;
    const float z0 = lane->transform().position().z, z1 = z0 + float(lane->Width);
    if (z1 < nearZ || z0 > farZ) continue;
    const LaneDescription& d = *Described(rc, at);

    if (d.water.present) {
      // Water is swum straight across, on power that drains fast: the cat waits on the bank
      // until it has enough for the whole stretch of water (or all it can have), then goes.
      size_t last = at;
      for (const LaneDescription* next; (next = Described(rc, last + 1)) && next->water.present;)
        ++last;
      const float far = seen_[last].z1;
      const float needed = (far - z0 + 1) / cat.moveSpeed * cat.PowerLoseInWater;
      const bool go = cat.InWater() || cat.GetPower() >= needed * 1.15f ||
                      cat.GetPower() >= cat.GetMaxPower() * 0.95f;
      Mover water;
      water.z0 = z0;
      water.z1 = far;
      if (go) {
        water.rowsOnly = true;
        movers_.push_back(water);
      } else {
        water.x0 = -kFieldEdge - 10;
        water.x1 = kFieldEdge + 10;
        obstacles_.push_back(water);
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
    } else if (!d.map) {
      for (const LaneBox& b : d.solids) obstacles_.push_back({b.min.x, b.max.x, b.min.z, b.max.z});
    }

    for (const LaneDescription::Pickup& item : d.pickups) {
      const glm::vec3 q = item.at;
      if (IsHarmful(item.type)) {
        obstacles_.push_back({q.x - 0.6f, q.x + 0.6f, q.z - 0.6f, q.z + 0.6f});
      } else if (IsFood(item.type) && Hungry(cat) && q.z > p.z - 0.5f) {
        float dist = (q.z - p.z) + std::abs(q.x - p.x);
        if (dist < bestFood && dist < 12) bestFood = dist, food_ = true, foodAt_ = {q.x, q.z};
      }
    }
  }

  for (const lc::Ref<RunDog>& ref : rc.DogList) {
    RunDog* dog = ref.Get();
    if (!dog || !dog->IsActive()) continue;
    glm::vec3 q = dog->transform().position();
    if (glm::distance(glm::vec2(q.x, q.z), glm::vec2(p.x, p.z)) < 4) dogNear_ = true;
    movers_.push_back({q.x - 1.2f, q.x + 1.2f, q.z - 1.2f, q.z + 1.2f, 0, 0, false});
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
  return false;
}

bool Autopilot::Safe(float x, float z, int step) const {
  const float t0 = float(step) * kStep, t1 = t0 + kStep;
  const float rz = kCatHalf + kMarginZ, r = kCatHalf + kMarginX;
  for (const Mover& m : movers_) {
    if (m.rowsOnly || z + rz <= m.z0 || z - rz >= m.z1) continue;
    float a, b;
    if (m.stream) {
      a = 0;
      b = m.vx * t1;
    } else {
      a = m.vx * std::max(0.0f, t0 - m.start);
      b = m.vx * std::max(0.0f, t1 - m.start);
    }
    // A few frames pass between seeing and the cat answering: movers are given that lead.
    const float lead = std::min(std::abs(m.vx) * kLead, kMaxLead);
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
  safeCache_.assign(size_t(kCells) * (kSteps + kRestSteps), -1);
  auto isSafe = [&](int i, int j, int step) {
    signed char& s = safeCache_[size_t(step) * kCells + size_t(index(i, j))];
    if (s < 0) s = Safe(worldX(i), worldZ(j), step) ? 1 : 0;
    return s == 1;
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
      if ((m.vx != 0 || m.rowsOnly) && z + r > m.z0 && z - r < m.z1) lane[size_t(j + kBack)] = 1;
  }
  auto inLane = [&](int j) { return lane[size_t(j + kBack)] != 0; };

  // The way each move faces; standing keeps the cat's own.
  std::vector<glm::vec2> facing;
  for (const Move& mv : kMoves)
    facing.push_back(
        mv.dx == 0 && mv.dz == 0 ? heading : glm::normalize(glm::vec2(float(mv.dx), float(mv.dz))));

  // Beside the first move, each cell keeps the plan's first real move: the way the cat faces
  // from then on. While it has not left its place it turns as it does now (and drifts); once
  // off, a plan may turn a quarter but never back, which costs more than it looks.
  constexpr signed char kStart = 100;
  std::vector<signed char> face(kCells, -1), nextFace(kCells, -1);
  reach[size_t(index(0, 0))] = kStart;
  int depth = 0;
  for (int step = 0; step < kSteps; ++step) {
    std::fill(next.begin(), next.end(), -1);
    bool any = false;
    for (int i = -kHalfWidth; i <= kHalfWidth; ++i)
      for (int j = -kBack; j <= kAhead; ++j) {
        const size_t at = size_t(index(i, j));
        signed char first = reach[at];
        // Where the cat stands now may already be in danger; what counts is getting away.
        if (first < 0 || (first != kStart && !isSafe(i, j, step))) continue;
        const signed char f = face[at];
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
          int ni = i + di, nj = j + dj;
          // The side walls stop the cat; it slides along them.
          while (std::abs(worldX(ni)) > kFieldEdge && ni != i) ni += ni > i ? -1 : 1;
          di = ni - i;
          if (!inside(ni, nj) || next[size_t(index(ni, nj))] >= 0) continue;
          if (di != 0 && (inLane(j) || inLane(nj))) continue;
          // Nor does it linger there: in the way, only a walk or a run goes on.
          if (inLane(nj) && std::abs(dj) < 2) continue;
          // Every row passed on the way counts.
          bool ok = true;
          int sign = dj > 0 ? 1 : -1;
          for (int k = 1; ok && k < std::abs(dj); ++k)
            ok = !isBlocked(ni, j + sign * k) && isSafe(ni, j + sign * k, step);
          ok = ok && !isBlocked(ni, nj) && isSafe(ni, nj, step);
          if (!ok) continue;
          const size_t to = size_t(index(ni, nj));
          next[to] = first == kStart ? static_cast<signed char>(m) : first;
          nextFace[to] = f >= 0 || m == kStay ? f : static_cast<signed char>(m);
          any = true;
        }
      }
    if (!any) break;
    std::swap(reach, next);
    std::swap(face, nextFace);
    depth = step + 1;
  }

  run = false;
  if (depth == 0) {  // nothing is safe: forward is the least bad guess
    lastMove_ = kForward;
    return {0, 1};
  }
  float best = -1e9f;
  int bestMove = kStay;
  for (int i = -kHalfWidth; i <= kHalfWidth; ++i)
    for (int j = -kBack; j <= kAhead; ++j) {
      signed char first = reach[size_t(index(i, j))];
      if (first < 0) continue;
      // Forward, near the middle; a hungry cat goes for the food it sees first.
      float score = food_ ? 0.2f * float(j) * row - std::abs(worldX(i) - foodAt_.x) -
                                std::abs(worldZ(j) - foodAt_.y)
                          : float(j) * row - 0.35f * std::abs(worldX(i));
      if (depth == kSteps) {
        bool rest = true;
        for (int s = kSteps; s < kSteps + kRestSteps && rest; ++s) rest = isSafe(i, j, s);
        if (!rest) score -= 3;
      }
      // Keep to a plan rather than dither, and of equal plans take the one that goes now.
      if (first == lastMove_ && first != kStay) score += 0.3f;
      score += 0.1f * float(kMoves[first].dz) - (first == kStay ? 0.15f : 0);
      if (score > best) best = score, bestMove = first;
    }
  lastMove_ = bestMove;
  const Move& mv = kMoves[bestMove];
  run = mv.run;
  return {float(mv.dx), float(mv.dz > 0 ? 1 : mv.dz < 0 ? -1 : 0)};
}

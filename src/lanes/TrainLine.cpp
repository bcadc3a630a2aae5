/*
 * Runs the rail lane's cycle as three chained tasks and describes the lane to its fairness judge.
 * TrainTask counts Interval down and starts PrepareLaunchTrain, which waits out the warning and
 * hands over to TrainRunning; that one moves the train and draws the next Interval. trainIsRunning
 * keeps a second launch from starting while one is under way, and cts ends the waits when the lane
 * is recycled. Active has to come first, since it fetches the train and sets its parking place.
 */
#include "lanes/TrainLine.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lanes/LaneDescription.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "roles/SceneSounds.h"

namespace {
// Clip lists kept once: every train of every rail lane plays them.
const std::vector<std::string> kWarning{"火车警告"}, kPassing{"火车经过"}, kHorn{"火车鸣笛"};

// The light shows this long before the train sets off.
constexpr float kWarningSeconds = 1.0f;

std::string Fixed(float v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
  return buf;
}

// The worst place to be when the light comes on: the side the train waits on, at the wall.
FairnessVerdict JudgeRail(const LaneDescription& lane, std::span<const LaneDescription>,
                          const FairnessCat& cat) {
  FairnessVerdict v;
  const LaneDescription::Rail& rail = lane.rail;
  // Describe leaves the length unset when it finds no train or no box to measure. Leaving here
  // also keeps a zero speed from being a divisor.
  if (rail.trainLength <= 0 || rail.speed <= 0) {
    v.slack = -1;
    v.why = "no train to judge";
    return v;
  }
  const float half = rail.trainLength / 2;
  // Time for the train's front to reach the outer edge of a cat at the wall. Parked at 70 m, 20 m
  // long, with a field half-width of 10 m, a cat 1 m wide and 90 m/s: (70 - 10 - 10 - 0.5) / 90 =
  // 0.55 s.
  const float approach =
      (rail.parkDistance - half - cat.fieldHalfWidth - cat.width / 2) / rail.speed;
  // The cat has to clear the train's depth plus its own: 3 m + 1 m at 5 m/s takes 0.8 s, so with a
  // 1 s warning and 0.55 s of approach the slack is 0.75 s.
  const float walk = (rail.trainDepth + cat.depth) / cat.walkSpeed;
  v.slack = rail.warning + approach - walk;
  v.why = "light " + Fixed(rail.warning, 1) + " s, train " + Fixed(rail.speed, 0) +
          " m/s reaches the wall side " + Fixed(approach, 2) + " s later; walking across takes " +
          Fixed(walk, 2) + " s";
  return v;
}
}  // namespace

void TrainLine::SetLight(const char* trigger) {
  // Recorded before the null check, because Describe reads this state even on a lane without a
  // light.
  lightState = trigger;
  lc::Animator* light = SingalLight.Get();
  if (!light) return;
  // A trigger set while its state is already showing is never consumed and would pull the
  // light back later: only the latest request stands.
  for (const char* t : {"Normal", "Prepare", "TrainRun"}) light->ResetTrigger(t);
  light->SetTrigger(trigger);
}

void TrainLine::Active() {
  isActive = true;
  DisappearControl();
  cts = lc::CancellationTokenSource();
  LeftOrRight = lc::Random::Range(0, 2) == 1;
  // The first wait is drawn from half the range: with 4 and 8 it lasts 2 to 4 s, later ones 4 to 8
  // s.
  Interval = lc::Random::Range(MinInterval * 0.5f, MaxInterval * 0.5f);

  glm::vec3 p = transform().position();
  ResControl* res = ResControl::instance.Get();
  // The train is on loan until Reycle gives it back. With none, the light and sounds still cycle.
  MyTrain = res ? res->GetObjByName("Train") : nullptr;
  if (lc::GameObject* train = MyTrain.Get()) {
    train->SetActive(true);
    train->SetParent(&gameObject(), true);
  }
  TrainDefaultPos = {p.x + (LeftOrRight ? 70.0f : -70.0f), p.y - 0.5f, p.z + 2};
  if (lc::GameObject* train = MyTrain.Get())
    train->transform().SetForward({LeftOrRight ? -1.0f : 1.0f, 0, 0});
  if (lc::Animator* light = SingalLight.Get())
    light->transform().SetLocalPosition({lc::Random::Range(-15.0f, 15.0f), 0, -0.3f});

  ResetTrainPos();
  TrainTask();
  trainIsRunning = false;
  SetLight("Normal");
}

void TrainLine::ResetTrainPos() {
  if (lc::GameObject* train = MyTrain.Get()) train->transform().SetPosition(TrainDefaultPos);
}

lc::Task TrainLine::TrainTask() {
  lc::CancellationToken token = cts.Token();
  while (isActive) {
    if (!trainIsRunning && Interval <= 0) PrepareLaunchTrain();
    Interval -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame(token);
  }
}

lc::Task TrainLine::PrepareLaunchTrain() {
  lc::CancellationToken token = cts.Token();
  trainIsRunning = true;
  ResetTrainPos();
  SetLight("Prepare");
  SceneSounds::OneShot(kWarning);
  co_await lc::Delay(static_cast<int>(kWarningSeconds * 1000), token);
  if (isActive) TrainRunning();
}

lc::Task TrainLine::TrainRunning() {
  lc::CancellationToken token = cts.Token();
  SetLight("TrainRun");
  SceneSounds::OneShot(kPassing);
  // Three seconds at 90 m/s cover 270 m, from +70 to about -200 relative to the lane's centre.
  float timer = 3;
  // Read once, as the train starts: a cat that enters later in the run gets no horn.
  if (catIn) SceneSounds::OneShot(kHorn);
  while (true) {
    if (!isActive) co_return;
    if (!trainIsRunning || timer <= 0) break;
    float dt = lc::Time::Get().deltaTime;
    if (lc::GameObject* train = MyTrain.Get()) {
      lc::Transform& t = train->transform();
      t.SetPosition(t.position() + t.forward() * (Speed * dt));
    }
    timer -= dt;
    co_await lc::NextFrame(token);
  }
  SetLight("Normal");
  // TrainTask kept subtracting during the warning and the run, so Interval is below zero by now;
  // without a new value the next warning would start at once.
  Interval = lc::Random::Range(MinInterval, MaxInterval);
  trainIsRunning = false;
}

void TrainLine::Describe(LaneDescription& out) const {
  LineBase::Describe(out);
  out.kind = "TrainRoad";
  out.judge = JudgeRail;
  LaneDescription::Rail& rail = out.rail;
  rail.present = true;
  rail.speed = Speed;
  rail.warning = kWarningSeconds;
  rail.parkDistance = std::abs(TrainDefaultPos.x - transform().position().x);
  lc::GameObject* train = MyTrain.Get();
  if (!train) return;
  // Every volume of the train, wherever it is: its size is what any rail lane's train has.
  volumeScratch_.clear();
  train->GetComponentsInChildren<lc::Collider>(volumeScratch_, true);
  bool any = false;
  LaneBox around;
  for (const lc::Collider* c : volumeScratch_) {
    LaneBox b;
    if (!BoxBounds(c, b)) continue;
    // The first box replaces the default one, so the default's values never enter the union. Boxes
    // spanning x 60 to 70 and 70 to 80 give a length of 20.
    around.min = any ? glm::min(around.min, b.min) : b.min;
    around.max = any ? glm::max(around.max, b.max) : b.max;
    any = true;
  }
  if (any) {
    rail.trainLength = around.max.x - around.min.x;
    rail.trainDepth = around.max.z - around.min.z;
  }
  if (!trainIsRunning) {
    volumeScratch_.clear();
    return;
  }
  rail.light = lightState == "TrainRun" ? RailLight::Running : RailLight::Warning;
  // Signed by direction: a train facing -X at 90 m/s gives -90. The value is already reported
  // during the warning, while the train still stands; rail.light tells the two phases apart.
  const float vx = train->transform().forward().x * Speed;
  volumeScratch_.clear();
  train->GetComponentsInChildren<lc::Collider>(volumeScratch_);
  for (const lc::Collider* c : volumeScratch_) {
    LaneMover m;
    if (c->shape() != lc::ColliderShape::Box || !BoxBounds(c, m.box)) continue;
    m.vx = vx;
    out.train.push_back(m);
  }
  volumeScratch_.clear();
}

void TrainLine::OnTriggerEnter(lc::Collider& other) {
  if (other.gameObject().CompareTag("CatBox")) catIn = true;
}

void TrainLine::OnTriggerExit(lc::Collider& other) {
  if (other.gameObject().CompareTag("CatBox")) catIn = false;
}

void TrainLine::Reycle() {
  // Cancelled before the train goes back, so that no waiting task moves a train the lane has given
  // up.
  cts.Cancel();
  trainIsRunning = false;
  if (lc::GameObject* train = MyTrain.Get())
    if (ResControl* res = ResControl::instance.Get()) res->Reycle(*train);
  MyTrain = nullptr;
  LineBase::Reycle();
}

LC_REGISTER_COMPONENT(TrainLine, "TrainLine",
                      .Base("LineBase")
                          .Field("Speed", &TrainLine::Speed)
                          .Field("MinInterval", &TrainLine::MinInterval)
                          .Field("MaxInterval", &TrainLine::MaxInterval)
                          .Field("SingalLight", &TrainLine::SingalLight));

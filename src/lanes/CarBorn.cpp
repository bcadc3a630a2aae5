#include "lanes/CarBorn.h"

#include <algorithm>
#include <cstdio>

#include "lanes/Car.h"
#include "lanes/LaneDescription.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "roles/RunStream.h"

namespace {
const DifficultInfo* Tier() {
  RunStream* run = RunStream::Current();
  return run ? run->TierInForce() : nullptr;
}

// Where a road sends its cars from, either side of its middle.
constexpr float kRoadEnd = 50;

std::string Fixed(float v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
  return buf;
}

// The largest car a road may send, as it drives across a lane at z = 0: its length along X and
// the Z band it covers. The car list is content, the same for every road: measured once.
struct CarFootprint {
  float length = 0, z0 = 1e9f, z1 = -1e9f;
};

const CarFootprint& LargestCar() {
  static CarFootprint f;
  static bool measured = false;
  ResControl* res = ResControl::instance.Get();
  if (measured || !res) return f;
  measured = true;
  for (const std::string& name : res->carList) {
    lc::GameObject* obj = res->GetObjByName(name);
    Car* car = obj ? obj->GetComponent<Car>() : nullptr;
    if (car) {
      // Where a road lane at the origin puts its cars, driving toward +X.
      obj->transform().SetPosition({-kRoadEnd, 0.1f, 1.5f});
      obj->transform().SetForward({1, 0, 0});
      bool any = false;
      LaneBox around;
      for (const lc::Ref<lc::Collider>& v : car->BodyVolumes) {
        LaneBox b;
        if (!BoxBounds(v.Get(), b)) continue;
        around.min = any ? glm::min(around.min, b.min) : b.min;
        around.max = any ? glm::max(around.max, b.max) : b.max;
        any = true;
      }
      if (any) {
        f.length = std::max(f.length, around.max.x - around.min.x);
        f.z0 = std::min(f.z0, around.min.z);
        f.z1 = std::max(f.z1, around.max.z);
      }
    }
    if (obj) res->Reycle(*obj);
  }
  return f;
}

// Cars of one lane share a speed, so at any X they pass `minGap` seconds apart at the least; the
// cat needs the time one car takes to pass its width clear, then the walk across.
FairnessVerdict JudgeRoad(const LaneDescription& lane, std::span<const LaneDescription>,
                          const FairnessCat& cat) {
  FairnessVerdict v;
  if (lane.road.speed <= 0) {
    v.slack = 1e9f;
    v.why = "no cars move";
    return v;
  }
  const CarFootprint& car = LargestCar();
  const float gap = lane.road.minGap, speed = lane.road.speed;
  const float passing = (car.length + cat.width) / speed;
  const float walk = (car.z1 - car.z0 + cat.depth) / cat.walkSpeed;
  v.slack = gap - passing - walk;
  v.why = "cars " + Fixed(speed, 1) + " m/s at least " + Fixed(gap, 2) + " s apart pass in " +
          Fixed(passing, 2) + " s; walking across their path takes " + Fixed(walk, 2) + " s";
  return v;
}
}  // namespace

void CarBorn::Awake() {
  // Room for a full lane of cars, so that cars coming and going never grow these.
  carScratch_.reserve(32);
  gameObject().ReserveChildren(gameObject().children().size() + 32);
  // LineBase::Awake is not called from this override, so the grid list must be sized here.
  ReserveGrid();
  ItemGenerationInfoList = {
      {ItemType::蜂蜜水, 0.02f, 1},
      {ItemType::南北绿豆, 0.05f, 1},
      {ItemType::王中王火腿肠, 0.02f, 1},
      {ItemType::金币, 0.16f, 1},
  };
}

void CarBorn::Active() {
  isActive = true;
  DisappearControl();
  LeftOrRight = lc::Random::Range(0, 2) == 1;
  const DifficultInfo* tier = Tier();
  speed = tier ? tier->CarSpeedRange.GetRandom() : 0;
  // Reycle cancelled the last source; CreateCarTask takes its token from this one, so it must be
  // made first.
  cts = lc::CancellationTokenSource();
  CreateCarTask();
}

lc::Task CarBorn::CreateCarTask() {
  lc::CancellationToken token = cts.Token();
  while (isActive) {
    // A car has 15 seconds from a start 50 m to the side: at 10 m/s it covers 150 m and ends 100 m
    // beyond the lane's centre.
    if (Car* car = GetCar()) car->Born(speed, 15);
    const DifficultInfo* tier = Tier();
    float seconds = tier ? tier->CarBornIntervalRange.GetRandom() : 5;
    co_await lc::Delay(static_cast<int>(seconds * 1000), token);
  }
}

Car* CarBorn::GetCar() {
  ResControl* res = ResControl::instance.Get();
  Car* car = res ? res->GetRandomCar(&gameObject()) : nullptr;
  if (car) SetCarDirect(*car);
  return car;
}

void CarBorn::SetCarDirect(Car& car) {
  glm::vec3 p = transform().position();
  lc::Transform& t = car.transform();
  float side = LeftOrRight ? kRoadEnd : -kRoadEnd;
  t.SetPosition({p.x + side, p.y + 0.1f, p.z + 1.5f});
  t.SetForward({LeftOrRight ? -1.0f : 1.0f, 0, 0});
}

void CarBorn::Describe(LaneDescription& out) const {
  LineBase::Describe(out);
  out.kind = "CarLine";
  out.judge = JudgeRoad;
  const DifficultInfo* tier = Tier();
  out.road.present = true;
  out.road.speed = speed;
  out.road.vx = LeftOrRight ? -speed : speed;
  out.road.fromX = transform().position().x + (LeftOrRight ? kRoadEnd : -kRoadEnd);
  out.road.minGap = tier ? tier->CarBornIntervalRange.A : 0;
  carScratch_.clear();
  gameObject().GetComponentsInChildren<Car>(carScratch_);
  for (const Car* car : carScratch_) {
    if (!car->isActive || car->Timer <= 0) continue;
    const float vx = car->transform().forward().x * car->Speed;
    for (const lc::Ref<lc::Collider>& v : car->BodyVolumes) {
      LaneMover m;
      if (!BoxBounds(v.Get(), m.box)) continue;
      m.vx = vx;
      out.cars.push_back(m);
    }
  }
  carScratch_.clear();
}

void CarBorn::Reycle() {
  // Stops the spawn loop before the cars are collected, so no new car joins the lane while it is
  // being emptied.
  cts.Cancel();
  carScratch_.clear();
  gameObject().GetComponentsInChildren<Car>(carScratch_, false);
  for (Car* car : carScratch_) car->BeRecyle();
  carScratch_.clear();
  LineBase::Reycle();
}

LC_REGISTER_COMPONENT(CarBorn, "CarBorn", .Base("LineBase"));

/*
 * Feeds a road lane with pooled cars: CreateCarTask asks GetCar for one, SetCarDirect places it,
 * and Born then starts its drive. Active draws the direction and speed that all cars of the
 * activation share. Reycle stops the spawn loop first, then gives back the cars under the lane,
 * and leaves the lane itself to LineBase.
 */
#include "lanes/CarBorn.h"

#include "lanes/Car.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"

namespace {
// Null without a round or without a tier in it; the callers then use a speed of 0 and a wait of 5
// seconds.
const DifficultInfo* Tier() {
  RoundControl* round = RoundControl::Instance.Get();
  return round ? round->CurrentDifficult : nullptr;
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
  float side = LeftOrRight ? 50.0f : -50.0f;
  // World coordinates, 50 m to one side: with the lane at x = 4 and LeftOrRight true, the car
  // starts at x = 54. The forward vector set next is the one Car::Running drives along.
  t.SetPosition({p.x + side, p.y + 0.1f, p.z + 1.5f});
  t.SetForward({LeftOrRight ? -1.0f : 1.0f, 0, 0});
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

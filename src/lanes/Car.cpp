/*
 * Drives a pooled object forward for a limited time and sounds a horn when the cat comes near.
 * Born sets up a life and starts Running, which moves the object once a frame until its time is
 * used up and then calls BeRecyle. CarBorn also calls BeRecyle early, when its lane is given back.
 * The horn has its own path, from the relay subscribed in Awake through TriigerInfo to Warning.
 */
#include "lanes/Car.h"

#include <string>
#include <vector>

#include "cat/ColliderInfoSender.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "roles/CatTarget.h"
#include "roles/RunCat.h"
#include "roles/SceneSounds.h"

void Car::ReserveRiderSeats(lc::GameObject& root) {
  std::vector<lc::Collider*> volumes;
  root.GetComponentsInChildren<lc::Collider>(volumes, true);
  // The room is counted from the children present, so an object with 3 gets space for 5.
  for (lc::Collider* c : volumes)
    c->gameObject().ReserveChildren(c->gameObject().children().size() + 2);
}

void Car::Awake() {
  ReserveRiderSeats(gameObject());
  // The relay lives on a child of this car, so it never outlives the subscription.
  InfoSender = gameObject().GetComponentInChildren<ColliderInfoSender>(true);
  if (ColliderInfoSender* relay = InfoSender.Get())
    relay->TriggerInfo.Add(
        [this](ColliderInfoSender& sender, lc::Collider& other) { TriigerInfo(sender, other); });
}

void Car::OnDestroy() { isActive = false; }

void Car::Born(float speed, float timer) {
  gameObject().SetActive(true);
  isActive = true;
  Speed = speed;
  Timer = timer;
  // Running takes its token from this source, so the new one must be in place before that call;
  // the last life's was cancelled by BeRecyle.
  cts = lc::CancellationTokenSource();
  Running();
  seeCat = false;
  for (auto& ref : BodyVolumes)
    if (lc::Collider* volume = ref.Get()) volume->isTrigger = true;
}

lc::Task Car::Running() {
  lc::CancellationToken token = cts.Token();
  while (isActive && gameObject().activeSelf() && Timer > 0) {
    float dt = lc::Time::Get().deltaTime;
    lc::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (Speed * dt));
    Timer -= dt;
    co_await lc::NextFrame(token);
  }
  // BeRecyle sets Timer to 0 as well, so Timer alone can't tell an expired life from one ended
  // early; the token check keeps the car from being given back twice.
  if (Timer <= 0 && !token.IsCancellationRequested()) BeRecyle();
}

void Car::TriigerInfo(ColliderInfoSender& /*sender*/, lc::Collider& other) {
  if (!isActive || !other.gameObject().CompareTag("CatBox")) return;
  RunCat* cat = FindCatInParents(other.gameObject());
  if (cat && cat->isAlive) Warning();
}

void Car::Warning() {
  if (seeCat) return;
  seeCat = true;
  // Kept lists: a honk per car must not build a list of clip names every time.
  static const std::vector<std::string> kTruckHorn{"卡车鸣笛"}, kCarHorn{"汽车鸣笛2"};
  SceneSounds::OneShot(isTruck ? kTruckHorn : kCarHorn);
}

void Car::BeRecyle() {
  cts.Cancel();
  // CarBorn::Describe skips a car whose Timer is 0; isActive is not cleared here.
  Timer = 0;
  // A cat riding this wood steps off before the wood leaves the world with it.
  if (CatTarget* rider = gameObject().GetComponentInChildren<CatTarget>(false)) rider->LeaveHose();
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

LC_REGISTER_COMPONENT(Car, "Car",
                      .Field("isTruck", &Car::isTruck).Field("BodyVolumes", &Car::BodyVolumes));

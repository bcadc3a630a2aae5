#include "lanes/Alligator.h"

#include "cat/ColliderInfoSender.h"
#include "items/Ji.h"
#include "lanes/Car.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "resources/ResControl.h"
#include "roles/CatTarget.h"

void Alligator::Awake() {
  anima = gameObject().GetComponentInChildren<lc::Animator>(true);
  Car::ReserveRiderSeats(gameObject());
  if (lc::Transform* mouth = MousePos.Get())  // where a caught chicken is held
    mouth->gameObject().ReserveChildren(mouth->gameObject().children().size() + 1);
  // The relay lives on a child of this animal, so it never outlives the subscription.
  if (ColliderInfoSender* relay = BiteArea.Get())
    relay->TriggerInfo.Add([this](ColliderInfoSender&, lc::Collider& other) { OnBite(other); });
}

void Alligator::OnDestroy() { isActive = false; }

void Alligator::Born(bool leftOrRight, float speed) {
  isActive = true;
  Speed = speed;
  cts = lc::CancellationTokenSource();
  direct = leftOrRight ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
  // Local +X along the way it swims: a turn of 0 or 180 degrees about Y.
  transform().SetRotation(glm::angleAxis(leftOrRight ? 0.0f : glm::pi<float>(), glm::vec3(0, 1, 0)));
  gameObject().SetActive(true);
  Running();
}

lc::Task Alligator::Running() {
  lc::CancellationToken token = cts.Token();
  Timer = 25;
  while (isActive && gameObject().activeSelf() && Timer > 0) {
    float dt = lc::Time::Get().deltaTime;
    lc::Transform& t = transform();
    t.SetPosition(t.position() + direct * (Speed * dt));
    Timer -= dt;
    co_await lc::NextFrame(token);
  }
  if (Timer <= 0 && !token.IsCancellationRequested()) BeRecyle();
}

void Alligator::OnBite(lc::Collider& other) {
  if (!other.gameObject().CompareTag("CatBox")) return;
  CatTarget* cat = other.gameObject().GetComponentInParent<CatTarget>();
  if (!cat || !cat->isAlive || cat->IsInDash()) return;
  if (lc::Animator* a = anima.Get()) a->SetTrigger("Bite");
  ::Ji* chicken = cat->CarriedJi();
  if (!chicken) {
    cat->BeBiteByAlligator(*this);
    return;
  }
  if (lc::Transform* mouth = MousePos.Get()) chicken->DeadByBite(*mouth);
  // Off the animal first, or the cat would ride on from wherever it was set down.
  if (cat->IsRiding()) cat->LeaveHose();
  if (lc::Transform* safe = SafePos.Get()) cat->transform().SetPosition(safe->position());
  ji = chicken;
  cat->LoseJi();
}

void Alligator::BeRecyle() {
  cts.Cancel();
  if (::Ji* chicken = ji.Get()) chicken->Berecyle();
  ji = nullptr;
  // A living rider steps off before the animal leaves the world with it.
  if (CatTarget* rider = gameObject().GetComponentInChildren<CatTarget>(false))
    rider->LeaveHose();
  gameObject().SetActive(false);
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

LC_REGISTER_COMPONENT(Alligator, "Alligator",
                      .Field("MousePos", &Alligator::MousePos)
                          .Field("SafePos", &Alligator::SafePos)
                          .Field("BiteArea", &Alligator::BiteArea));

/*
 * Sets the menu's scenery going from Start: it activates the trains, launches one coroutine per
 * road and puts the chosen cat on its spot. The road coroutines then carry on by themselves,
 * taking cars from ResControl, while ShowCat can be called again when the skin changes. cat_ and
 * shownCat_ change together, so a repeated request for the skin on show returns at once.
 */
#include "ui/TitleBackdrop.h"

#include "cat/CatAnimationEnum.h"
#include "cat/CatControl.h"
#include "data/InfoMgr.h"
#include "lanes/Car.h"
#include "lanes/CarBorn.h"
#include "lanes/TrainLine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "resources/ResControl.h"

void TitleBackdrop::Start() {
  for (auto& train : trains)
    if (TrainLine* t = train.Get()) t->Active();
  // Alternate directions, and one car already on its way, so the road is busy at once.
  bool leftward = false;
  for (auto& road : roads) {
    // With carStartX at 26, the first rightward car starts at -13 and the first leftward one at
    // 7.8, both well inside the road.
    RoadTask(road, leftward, leftward ? carStartX * 0.3f : -carStartX * 0.5f);
    leftward = !leftward;
  }
  std::string id = catSkinId;
  if (id.empty())
    if (InfoMgr* info = InfoMgr::instance.Get(); info && info->SaveInfo)
      id = info->GetCurrentSCatkinID();
  ShowCat(id);
}

lc::Task TitleBackdrop::RoadTask(lc::Ref<CarBorn> road, bool leftward, float firstX) {
  float x = firstX;
  for (;;) {
    // Looked up again on each pass, because either may be gone after the wait; losing one ends the
    // coroutine.
    CarBorn* lane = road.Get();
    ResControl* res = ResControl::instance.Get();
    if (!lane || !res) co_return;
    if (Car* car = res->GetRandomCar(&lane->gameObject())) {
      glm::vec3 p = lane->transform().position();
      car->transform().SetPosition({p.x + x, p.y + 0.1f, p.z + 1.5f});
      car->transform().SetForward({leftward ? -1.0f : 1.0f, 0, 0});
      car->gameObject().SetActive(true);
      // Distance left to the far edge, from which Born's time follows: rightward from -13 it is 39
      // m, or 6.5 s at 6 m/s.
      float run = leftward ? x + carStartX : carStartX - x;
      car->Born(carSpeed, run / carSpeed);
    }
    x = leftward ? carStartX : -carStartX;
    co_await lc::Delay(static_cast<int>(carInterval * 1000));
  }
}

void TitleBackdrop::ShowCat(const std::string& skinId) {
  ResControl* res = ResControl::instance.Get();
  lc::Transform* spot = catSpot.Get();
  if (!res || !spot || skinId.empty() || skinId == shownCat_) return;
  if (lc::GameObject* old = cat_.Get()) res->Reycle(*old);
  cat_ = nullptr;
  // Cleared before the new cat is fetched, so after a failed fetch the same skin can be asked for
  // again.
  shownCat_.clear();
  lc::GameObject* cat = res->GetCatObjectById(skinId, &gameObject());
  if (!cat) return;
  cat->transform().SetPosition(spot->position());
  cat->transform().SetRotation(spot->rotation());
  // It only sits here: no fall, no steering.
  if (auto* body = cat->GetComponent<lc::Rigidbody>()) {
    body->isKinematic = true;
    body->useGravity = false;
  }
  cat->SetActive(true);
  if (auto* control = cat->GetComponent<CatControl>())
    control->SetAnimation(CatAnimationEnum::Idle);
  cat_ = lc::Ref<lc::GameObject>(cat);
  shownCat_ = skinId;
}

LC_REGISTER_COMPONENT(TitleBackdrop, "TitleBackdrop",
                      .Field("roads", &TitleBackdrop::roads)
                          .Field("trains", &TitleBackdrop::trains)
                          .Field("catSpot", &TitleBackdrop::catSpot)
                          .Field("carSpeed", &TitleBackdrop::carSpeed)
                          .Field("carInterval", &TitleBackdrop::carInterval)
                          .Field("carStartX", &TitleBackdrop::carStartX)
                          .Field("catSkinId", &TitleBackdrop::catSkinId))

#include "lanes/DecorationBuilding.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "resources/ResControl.h"

void DecorationBuilding::OnEnable() {
  // The upper bound is excluded: a MaxHeight of 3 gives -3, -2 or -1. Zero or less leaves the body
  // at height 0.
  const int h = MaxHeight > 0 ? lc::Random::Range(-MaxHeight, 0) : 0;
  if (lc::Transform* body = Body.Get()) body->SetLocalPosition({0, static_cast<float>(h), 0});
}

void DecorationBuildingPos::OnEnable() {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* o = res ? res->GetRandomDecorationBuilding(&gameObject()) : nullptr;
  if (!o) return;
  db = o->GetComponent<DecorationBuilding>();
  o->transform().SetLocalPosition(glm::vec3(0));
  o->SetActive(true);
}

void DecorationBuildingPos::OnDisable() {
  DecorationBuilding* b = db.Get();
  if (!b) return;
  db = nullptr;
  // The marker may be going down with its whole area; the building leaves it for the pool,
  // unless the scene's clearing already took it with everything else in play.
  ResControl* res = ResControl::instance.Get();
  if (!res) return;
  const auto& live = res->activeObjectList;
  if (std::find(live.begin(), live.end(), lc::Ref<lc::GameObject>(b->gameObject())) != live.end())
    res->Reycle(b->gameObject());
}

LC_REGISTER_COMPONENT(
    DecorationBuilding, "DecorationBuilding",
    .Field("MaxHeight", &DecorationBuilding::MaxHeight).Field("Body", &DecorationBuilding::Body));
LC_REGISTER_COMPONENT(DecorationBuildingPos, "DecorationBuildingPos");

#include "creatures/TrashCan.h"

#include <glm/gtc/quaternion.hpp>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "items/ItemBase.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "run/RunScene.h"

namespace {
// A thrown item without a rigid body of its own flies the throw's impulse as the velocity of a
// heavier body, so it lands a few metres in front of the can, within the player's reach.
constexpr float kArcScale = 0.3f;
constexpr float kGravity = 9.81f;

glm::quat TurnAboutUp(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
}  // namespace

TrashCan::TrashCan()
    : items{{ItemType::小鱼干, 0.2f, 1},  {ItemType::猫罐头, 0.01f, 1},
            {ItemType::蜂蜜水, 0.06f, 1}, {ItemType::南北绿豆, 0.05f, 1},
            {ItemType::金币, 0.04f, 1},   {ItemType::大便, 0.15f, 1},
            {ItemType::零食袋, 0.1f, 1},  {ItemType::None, 0.3f, 1}} {}

void TrashCan::OnEnable() { Born(); }

void TrashCan::Born() {
  BuildingBase::Born();
  RemainItem = 3;
  if (lc::GameObject* ps = StarPs.Get()) ps->SetActive(true);
}

ItemType TrashCan::GetRandomItem() const {
  const float r = lc::Random::value();
  float sum = 0;
  for (const ItemGenerationInfo& row : items) {
    sum += row.Rate;
    if (r < sum) return row.ItemType;
  }
  return ItemType::None;
}

void TrashCan::BeKnock() {
  if (RemainItem <= 0) return;
  if (auto* anim = GetComponent<lc::Animator>()) anim->SetTrigger("Knock");
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(MissionType::打开垃圾桶, 1);
  if (AudioBoy* boy = RunScene::Sound({"空气炮2"}, false, true)) boy->Play();

  ResControl* res = ResControl::instance.Get();
  lc::Transform* drop = ItemDropPos.Get();
  const glm::vec3 from = drop ? drop->position() : transform().position();
  lc::GameObject* parent = gameObject().parent();
  for (int i = 0; i < RemainItem; ++i) {
    const ItemType t = GetRandomItem();
    if (t == ItemType::None || !res) continue;
    lc::GameObject* obj = res->GetObjByName(ItemTypeName(t), parent);
    ItemBase* item = obj ? obj->GetComponent<ItemBase>() : nullptr;
    if (!item) continue;
    obj->transform().SetPosition(from);
    obj->transform().SetRotation(TurnAboutUp(lc::Random::Range(-60.0f, 60.0f)) *
                                 obj->transform().rotation());
    obj->SetActive(true);
    item->Born(1.5f);
    const float b = static_cast<float>(lc::Random::Range(-60, 60));
    const glm::vec3 v = TurnAboutUp(b) * (transform().forward() * 8.0f + glm::vec3(0, 15, 0));
    if (obj->GetComponent<lc::Rigidbody>())
      item->JumpOut(v);
    else
      FlyItem(item, v * kArcScale, transform().position().y);
  }
  RemainItem = 0;
  if (lc::GameObject* ps = StarPs.Get()) ps->SetActive(false);
}

lc::Task TrashCan::FlyItem(lc::Ref<ItemBase> item, glm::vec3 velocity, float groundY) {
  while (ItemBase* it = item.Get()) {
    if (!it->gameObject().activeInHierarchy()) co_return;
    const float dt = lc::Time::Get().deltaTime;
    velocity.y -= kGravity * dt;
    glm::vec3 p = it->transform().position() + velocity * dt;
    if (p.y <= groundY && velocity.y < 0) {
      p.y = groundY;
      it->transform().SetPosition(p);
      co_return;
    }
    it->transform().SetPosition(p);
    co_await lc::NextFrame();
  }
}

void TrashCan::Update() {
  if (lc::Input::Get().GetKeyDown("E")) BeKnock();  // developer key
}

LC_REGISTER_COMPONENT(
    TrashCan, "TrashCan",
    .Field("StarPs", &TrashCan::StarPs).Field("ItemDropPos", &TrashCan::ItemDropPos));

/*
 * Turns one bump into a burst of random pick-ups. Enabling refills the can to three draws and
 * lights its sparkle; a knock spends all the draws at once, each going through the drop table to a
 * pooled object that is placed, activated and thrown. The count of remaining draws is what makes
 * further bumps do nothing until the next enabling.
 */
#include "creatures/TrashCan.h"

#include <glm/gtc/quaternion.hpp>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "items/ItemBase.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/SceneSounds.h"

namespace {
glm::quat TurnAboutUp(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
const std::vector<std::string> kKnock{"空气炮2"};  // kept: a knock builds no list of clips
}  // namespace

// The rates add up to 0.91, not 1; a draw above that also yields nothing, so a draw comes up empty
// with a chance of about 0.39.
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

// Walks the running sum of the rates until it passes r. With r = 0.205 the first row's 0.2 is not
// enough, the second brings the sum to 0.21, and that row's item is returned.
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
  if (AudioBoy* boy = SceneSounds::Sound(kKnock, false, true)) boy->Play();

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
    // The turn is about the vertical axis, so it spreads only the forward part of 8 to either
    // side; the upward 15 is the same for each item.
    const glm::vec3 v = TurnAboutUp(b) * (transform().forward() * 8.0f + glm::vec3(0, 15, 0));
    // The throw is the velocity of an item of 1 kg; a lighter pick-up gets the impulse of
    // its own mass, so every kind flies the same short arc in front of the can.
    const lc::Rigidbody* body = obj->GetComponent<lc::Rigidbody>();
    item->JumpOut(v * (body ? body->mass : 1.0f));
  }
  // Draws that gave nothing are spent too, so an unlucky can stays empty.
  RemainItem = 0;
  if (lc::GameObject* ps = StarPs.Get()) ps->SetActive(false);
}

void TrashCan::Update() {
  if (lc::Input::Get().GetKeyDown("E")) BeKnock();  // developer key
}

LC_REGISTER_COMPONENT(
    TrashCan, "TrashCan",
    .Field("StarPs", &TrashCan::StarPs).Field("ItemDropPos", &TrashCan::ItemDropPos));

/*
 * Drives a turtle foothold through animator triggers and lets its clips play the sounds. OnEnable
 * starts the surfacing, and a relay on the footing passes step contacts to OnFoot, which reacts
 * only in the resting state.
 */
#include "lanes/GuiGui.h"

#include <string>
#include <vector>

#include "cat/ColliderInfoSender.h"
#include "data/InfoMgr.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "roles/SceneSounds.h"

namespace {
const std::vector<std::string> kSink{"龟龟沉水"}, kShow{"龟龟浮出"};
}  // namespace

void GuiGui::Awake() {
  anima = gameObject().GetComponentInChildren<lc::Animator>(true);
  if (lc::GameObject* body = Body.Get()) {
    static const glm::vec3 kFacing[4] = {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    body->transform().SetForward(kFacing[lc::Random::Range(0, 4)]);
  }
  // Subscribed here and not in OnEnable, so switching the turtle off and on adds no second
  // handler.
  if (ColliderInfoSender* relay = FootInfo.Get())
    relay->TriggerInfo.Add([this](ColliderInfoSender&, lc::Collider& other) { OnFoot(other); });
}

void GuiGui::OnEnable() {
  // Reset before the trigger, so the surfacing it starts is the silent one.
  isFirst = true;
  if (lc::Animator* a = anima.Get()) a->SetTrigger("Show");
}

void GuiGui::OnFoot(lc::Collider& other) {
  if (!other.gameObject().CompareTag("CatBox")) return;
  lc::Animator* a = anima.Get();
  // Steps during surfacing, sinking or shaking neither count for the mission nor restart the
  // shake.
  if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) return;
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(MissionType::踩上龟背, 1);
  a->SetTrigger("Shake");
}

void GuiGui::PlaySinkSound() { SceneSounds::OneShot(kSink); }

void GuiGui::PlayShowSound() {
  // The first call only uses up the flag; later ones in the same activation sound.
  if (isFirst) {
    isFirst = false;
    return;
  }
  SceneSounds::OneShot(kShow);
}

LC_REGISTER_COMPONENT(GuiGui, "GuiGui",
                      .Field("Body", &GuiGui::Body)
                          .Field("FootInfo", &GuiGui::FootInfo)
                          .Method("PlaySinkSound", &GuiGui::PlaySinkSound)
                          .Method("PlayShowSound", &GuiGui::PlayShowSound));

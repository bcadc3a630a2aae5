/*
 * Runs a pick-up's life between two stays in the pool. Born resets the body and opens collection
 * at once or through activeDelay; a trigger contact with the cat's hit box leads to BePickUp,
 * which applies the effect and in most cases ends in Berecyle. Update gives back items that have
 * fallen out of the world. CanPickUp is the gate that BePickUp checks first.
 */
#include "items/ItemBase.h"

#include "cat/CatControl.h"
#include "cat/CatHost.h"
#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "flow/RunTrace.h"
#include "items/Ji.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"

namespace {
// Like the helpers below, does nothing when its target is absent, so the pick-up itself still goes
// through.
void AddMission(MissionType type) {
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(type, 1);
}
void AddMoney(float money) {
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMoney(money);
}
void ShowCoin(int num, const glm::vec3& pos) {
  if (CatPanel* panel = CatPanel::Current()) panel->ShowCoin(static_cast<float>(num), pos);
}
void PlayPickUpSound(ItemType type) {
  if (AudioBoy* ab = CatScene::PickUpSound(type)) ab->Play();
}
}  // namespace

void ItemBase::Born(float delay) {
  // Closed before the object is activated, so a contact during the delay has no effect.
  CanPickUp = false;
  // A pooled item keeps its body's last velocity (it may have been recycled in flight), or may
  // have been held on a turtle's back without gravity.
  if (lc::Rigidbody* body = GetComponent<lc::Rigidbody>()) {
    body->isKinematic = false;
    body->SetVelocity(glm::vec3(0));
  }
  gameObject().SetActive(true);
  if (delay <= 0) {
    CanPickUp = true;
    return;
  }
  // A new source for each delayed life, since a cancelled one stays cancelled. It must exist
  // before activeDelay takes its token.
  cts.emplace();
  activeDelay(delay);
}

// Counts game time one frame at a time. With a delay of 0.5 and frames of 0.2 the timer goes 0.3,
// 0.1, -0.1, so the item opens after three frames. The token is taken once and stays tied to this
// life's source, even if Born replaces cts.
lc::Task ItemBase::activeDelay(float timer) {
  lc::CancellationToken token = cts->Token();
  while (timer >= 0) {
    timer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame(token);
  }
  CanPickUp = true;
}

// The pending delay is cancelled first, because the pool may hand the same object out again. An
// item born without a delay may have no source to cancel.
void ItemBase::Berecyle() {
  if (cts) cts->Cancel();
  gameObject().SetActive(false);
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

void ItemBase::JumpOut(const glm::vec3& direct) {
  if (lc::Rigidbody* body = GetComponent<lc::Rigidbody>())
    body->AddForce(direct, lc::ForceMode::Impulse);
}

void ItemBase::OnTriggerEnter(lc::Collider& other) {
  if (!other.gameObject().CompareTag("CatBox")) return;
  if (CatControl* cat = other.gameObject().GetComponentInParent<CatControl>()) BePickUp(*cat);
}

void ItemBase::Update() {
  // The activeSelf test keeps an item that was already given back from being recycled a second
  // time.
  if (gameObject().activeSelf() && transform().position().y < -5) Berecyle();
}

// Most kinds apply their effect and break to the shared ending; the coin, the basketball and the
// chicken return early because their endings differ.
void ItemBase::BePickUp(CatControl& cat) {
  if (!CanPickUp) return;
  // For the trace; a chicken met while the cat carries one is not taken.
  if (Type != ItemType::叮咚鸡 || !cat.HaveJi()) RunTrace::NotePicked(Type);
  // Stays empty for kinds that count toward no mission, such as 大便.
  std::optional<MissionType> mission;
  switch (Type) {
    case ItemType::金币:
      // The coin's own order: popup, sound, mission, money.
      ShowCoin(1, transform().position());
      PlayPickUpSound(Type);
      AddMission(MissionType::累积拾取金币);
      AddMoney(1);
      Berecyle();
      return;
    case ItemType::小鱼干:
      cat.ReduceHungry(5);
      cat.AddPower(5);
      mission = MissionType::吃小鱼干;
      break;
    case ItemType::猫罐头:
      cat.ReduceHungry(15);
      cat.AddPower(30);
      cat.AddExtraPower(10);
      mission = MissionType::吃猫罐头;
      break;
    case ItemType::蜂蜜水:
      cat.ClearAllDebuff();
      cat.AddPower(30);
      cat.AddExtraPower(20);
      mission = MissionType::吃蜂蜜水;
      break;
    case ItemType::南北绿豆:
      cat.ClearAllDebuff();
      cat.EatLvDou();
      mission = MissionType::吃绿豆;
      break;
    case ItemType::灵感菇:
      cat.ClearAllDebuff();
      cat.Rise();
      mission = MissionType::吃灵感菇;
      break;
    case ItemType::王中王火腿肠:
      cat.ReduceHungry(100);
      cat.AddPower(100);
      break;
    case ItemType::西瓜皮:
      cat.Dash();
      mission = MissionType::踩西瓜皮;
      break;
    case ItemType::大便:
      cat.GetInShit();
      break;
    case ItemType::零食袋:
      cat.GetInConfuse();
      cat.ReduceHungry(30);
      cat.AddPower(30);
      mission = MissionType::吃小零食;
      break;
    case ItemType::耄爬架:
      // This kind acts on the run instead of the cat. Without a run it still plays its sound and
      // goes back to the pool.
      if (RoundControl* round = RoundControl::Instance.Get()) {
        const glm::vec3 p = transform().position();
        round->BoomAllDog(40, p);
        round->CreateMaoPaJiaPs(p);
        round->StartMaoPaJiaTimer(10, p);
      }
      break;
    case ItemType::篮球:
      // With a chicken, the coin's sound plays, the chicken is dropped, and the popup and the
      // payment both say 10, so they must be changed together. Without one, only the ball's own
      // sound plays. The ball is used up either way.
      if (cat.HaveJi()) {
        PlayPickUpSound(ItemType::金币);
        AddMission(MissionType::带鸡过球);
        ShowCoin(10, transform().position());
        cat.DropJi();
        AddMoney(10);
      } else {
        PlayPickUpSound(Type);
      }
      Berecyle();
      return;
    case ItemType::叮咚鸡:
      // No give-back here: the chicken lives on with the cat. A cat that already has one leaves
      // this one where it is.
      if (!cat.HaveJi())
        if (auto* ji = dynamic_cast<Ji*>(this)) cat.GetJi(*ji);
      return;
    default:
      lc::Log::Info("什么效果都没触发");
      break;
  }
  // Shared ending: a 小鱼干, for instance, has by now taken 5 off hunger and added 5 power, and here
  // it counts one mission step and plays its sound. Berecyle comes last because it deactivates
  // this item.
  if (mission) AddMission(*mission);
  PlayPickUpSound(Type);
  Berecyle();
}

LC_REGISTER_COMPONENT(ItemBase, "ItemBase", .Field("Type", &ItemBase::Type));

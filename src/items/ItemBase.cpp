#include "items/ItemBase.h"

#include <algorithm>
#include <iterator>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "items/Ji.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/CatPanel.h"
#include "roles/CatTarget.h"
#include "roles/PickUpNote.h"
#include "roles/RunStream.h"
#include "roles/SceneSounds.h"

namespace {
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
  if (AudioBoy* ab = SceneSounds::PickUpSound(type)) ab->Play();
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
  if (CatTarget* cat = other.gameObject().GetComponentInParent<CatTarget>()) BePickUp(*cat);
}

void ItemBase::Update() {
  // The activeSelf test keeps an item that was already given back from being recycled a second
  // time.
  if (gameObject().activeSelf() && transform().position().y < -5) Berecyle();
}

namespace {
// What eating a pick-up does to the cat, a row a kind (as a game's item list): the debuffs
// cleared first, then the kind's own effect, the hunger taken away, the power and extra power
// given, and the daily mission it counts for. An amount of 0 is not applied at all.
struct Eaten {
  ItemType type;
  bool clearsDebuffs;
  void (CatTarget::*effect)();
  float hunger, power, extraPower;
  std::optional<MissionType> mission;
};
const Eaten kEaten[] = {
    {ItemType::小鱼干, false, nullptr, 5, 5, 0, MissionType::吃小鱼干},
    {ItemType::猫罐头, false, nullptr, 15, 30, 10, MissionType::吃猫罐头},
    {ItemType::蜂蜜水, true, nullptr, 0, 30, 20, MissionType::吃蜂蜜水},
    {ItemType::南北绿豆, true, &CatTarget::EatLvDou, 0, 0, 0, MissionType::吃绿豆},
    {ItemType::灵感菇, true, &CatTarget::Rise, 0, 0, 0, MissionType::吃灵感菇},
    {ItemType::王中王火腿肠, false, nullptr, 100, 100, 0, std::nullopt},
    {ItemType::西瓜皮, false, &CatTarget::Dash, 0, 0, 0, MissionType::踩西瓜皮},
    {ItemType::大便, false, &CatTarget::GetInShit, 0, 0, 0, std::nullopt},
    {ItemType::零食袋, false, &CatTarget::GetInConfuse, 30, 30, 0, MissionType::吃小零食},
};

// The kinds with a course of their own: the coin's money, the basketball's money for a carried
// chicken, the cat tree's reach (m) and length (s).
constexpr int kCoinMoney = 1;
constexpr int kBasketballMoney = 10;
constexpr float kCatTreeReach = 40;
constexpr float kCatTreeSeconds = 10;

void Eat(const Eaten& row, CatTarget& cat) {
  if (row.clearsDebuffs) cat.ClearAllDebuff();
  if (row.effect) (cat.*row.effect)();
  if (row.hunger != 0) cat.ReduceHungry(row.hunger);
  if (row.power != 0) cat.AddPower(row.power);
  if (row.extraPower != 0) cat.AddExtraPower(row.extraPower);
  if (row.mission) AddMission(*row.mission);
}
}  // namespace

void ItemBase::BePickUp(CatTarget& cat) {
  if (!CanPickUp) return;
  // For the trace; a chicken met while the cat carries one is not taken.
  if (Type != ItemType::叮咚鸡 || !cat.HaveJi()) NotePickedUp(Type);
  switch (Type) {
    case ItemType::金币:
      // The coin's own order: popup, sound, mission, money.
      ShowCoin(kCoinMoney, transform().position());
      PlayPickUpSound(Type);
      AddMission(MissionType::累积拾取金币);
      AddMoney(kCoinMoney);
      Berecyle();
      return;
    case ItemType::耄爬架:
      if (RunStream* run = RunStream::Current())
        run->CatTree(transform().position(), kCatTreeReach, kCatTreeSeconds);
      break;
    case ItemType::篮球:
      if (cat.HaveJi()) {
        PlayPickUpSound(ItemType::金币);
        AddMission(MissionType::带鸡过球);
        ShowCoin(kBasketballMoney, transform().position());
        cat.DropJi();
        AddMoney(kBasketballMoney);
      } else {
        PlayPickUpSound(Type);
      }
      Berecyle();
      return;
    case ItemType::叮咚鸡:
      if (!cat.HaveJi())
        if (auto* ji = dynamic_cast<Ji*>(this)) cat.GetJi(*ji);
      return;
    default: {
      const auto row = std::find_if(std::begin(kEaten), std::end(kEaten),
                                    [&](const Eaten& e) { return e.type == Type; });
      if (row != std::end(kEaten))
        Eat(*row, cat);
      else
        lc::Log::Info("什么效果都没触发");
      break;
    }
  }
  PlayPickUpSound(Type);
  Berecyle();
}

LC_REGISTER_COMPONENT(ItemBase, "ItemBase", .Field("Type", &ItemBase::Type));

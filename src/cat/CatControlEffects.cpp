// The cat's timed effects: hiss, rise and flight, confusion, slowing, mung beans, its voice.
#include <algorithm>

#include "cat/CatControl.h"
#include "data/InfoMgr.h"
#include "items/Ji.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/Image.h"
#include "resources/AudioBoy.h"
#include "roles/CatContacts.h"
#include "roles/CatPanel.h"
#include "roles/SceneSounds.h"

namespace {
void SetObjectActive(const lc::Ref<lc::GameObject>& o, bool active) {
  if (lc::GameObject* g = o.Get()) g->SetActive(active);
}
constexpr float kHaQiCd = 10;      // seconds
constexpr float kHaQiRadius = 10;  // metres
constexpr float kRiseHeight = 6;   // metres
constexpr float kRiseTime = 0.5f;  // seconds
constexpr float kFlyTime = 8;
constexpr float kConfuseTime = 6;
constexpr float kShitTime = 6;
constexpr float kLvDouTime = 15;
}  // namespace

// Power and extra power count together: 10 + 5 just meets a cost of 15.
bool CatControl::canHaQi() const {
  // A paused game (tutorial, pause menu) takes no action: the button under a panel still clicks.
  if (lc::Time::Get().timeScale <= 0) return false;
  return haQiCDTimer <= 0 && isAlive && PowerCost_Haqi <= power + extraPower;
}

void CatControl::HaQi() {
  if (!canHaQi()) return;
  // The result can be ignored, since canHaQi has already compared the cost with both stores of
  // power.
  CostPower(PowerCost_Haqi);
  FreshMaxPower();
  if (CatPanel* panel = CatPanel::Current()) panel->ShowAvatar();
  if (lc::AudioSource* s = HaQiSound.Get()) {
    // The cat's own source is not one of the scene's prepared players: it takes the player's
    // mute setting here, as those do when they are made.
    InfoMgr* info = InfoMgr::instance.Get();
    s->mute = info && info->SaveInfo && info->SaveInfo->isMute;
    s->Play();
  }
  const uint32_t dogs = lc::Layers::GetMask({"Dog"});
  std::vector<CatHunter*> hunters;
  for (const lc::RaycastHit& h : lc::Physics::SphereCastAll(
           transform().position(), kHaQiRadius, glm::vec3(0, -1, 0), 1.0f, dogs, true)) {
    // A hit must be on the Dog layer, carry the Dog tag and have the CatHunter on the collider's
    // own object; parents are not searched here.
    if (!h.collider->gameObject().CompareTag("Dog")) continue;
    if (CatHunter* dog = h.collider->gameObject().GetComponent<CatHunter>()) hunters.push_back(dog);
  }
  // Repelling may move dogs (and query the world), so it runs after the sweep's buffer is read.
  for (CatHunter* dog : hunters) dog->GetDispel();
  SetPowerRegainDelay();
  // Not awaited, so the cooldown runs on beside the game while canHaQi reads its timer.
  HaQiCd(kHaQiCd);
}

lc::Task CatControl::HaQiCd(float time) {
  haQiCDTimer = time;
  while (isAlive && haQiCDTimer > 0) {
    haQiCDTimer -= lc::Time::Get().deltaTime;
    // The fill shows the share still to wait: 4 of 10 seconds left gives 0.4. The clamp is for the
    // last frame, which can take the timer below zero.
    if (lc::Image* fill = HaQiCDFill.Get()) fill->fillAmount = std::max(0.0f, haQiCDTimer) / time;
    co_await lc::NextFrame();
  }
}

// First half of the flight: control is blocked and gravity is off while the tween lifts the cat.
// Its completion starts FlyingTask, which gives control back and later restores gravity.
void CatControl::Rise() {
  InAnima = true;
  SetAnimation(CatAnimationEnum::Rise, true);
  if (lc::Rigidbody* body = rb.Get()) body->useGravity = false;
  SetObjectActive(RisePs, true);
  // The callback holds a reference it can test instead of a bare `this`, so a cat that is gone by
  // then is skipped.
  lc::Ref<CatControl> self(this);
  tween = lc::Tween::MoveY(transform(), kRiseHeight, kRiseTime).SetLink(*this).OnComplete([self] {
    if (CatControl* cat = self.Get()) cat->FlyingTask(kFlyTime);
  });
}

// Gravity returns only when the timer runs out. If death ends the loop, it is left to the code of
// that death, as in BeShock.
lc::Task CatControl::FlyingTask(float time) {
  InAnima = false;
  InFly = true;
  flyiTimer = time;
  lc::CancellationToken token = cts.Token();
  while (isAlive) {
    if (flyiTimer <= 0) {
      if (lc::Rigidbody* body = rb.Get()) body->useGravity = true;
      break;
    }
    flyiTimer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame(token);
  }
  SetObjectActive(RisePs, false);
  InFly = false;
}

// A repeat hit with 2 seconds left sets the timer back to 6. A second task would count the same
// timer down twice per frame and halve the effect.
void CatControl::GetInConfuse() {
  if (InConfuse)
    confuseTimer = kConfuseTime;
  else
    ConfuseTask(kConfuseTime);
}

// Only the timer clears the flag and the mask; when death ends the loop, both stay as they are.
lc::Task CatControl::ConfuseTask(float time) {
  SetObjectActive(Mask, true);
  InConfuse = true;
  confuseTimer = time;
  while (isAlive) {
    if (confuseTimer <= 0) {
      InConfuse = false;
      SetObjectActive(Mask, false);
      co_return;
    }
    confuseTimer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
}

// Refreshes a running effect instead of stacking it, for the same reason as GetInConfuse.
void CatControl::GetInShit() {
  if (InShit)
    shitTimer = kShitTime;
  else
    ShitTask(kShitTime);
}

lc::Task CatControl::ShitTask(float time) {
  SetObjectActive(DebuffPs, true);
  InShit = true;
  shitTimer = time;
  while (isAlive) {
    if (shitTimer <= 0) {
      InShit = false;
      SetObjectActive(DebuffPs, false);
      co_return;
    }
    shitTimer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
}

// Here the timer itself, not eatLvDou, tells whether the effect is running; a repeat sets it back
// to the full 15 seconds.
void CatControl::EatLvDou() {
  if (LvDouTimer > 0)
    LvDouTimer = kLvDouTime;
  else
    LvDou(kLvDouTime);
}

lc::Task CatControl::LvDou(float time) {
  eatLvDou = true;
  LvDouTimer = time;
  SetObjectActive(LvDouPs, true);
  while (isAlive && LvDouTimer > 0) {
    LvDouTimer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  // Placed after the loop, so it also runs when the loop stops because the cat has died, unlike in
  // the confusion and slowing tasks.
  SetObjectActive(LvDouPs, false);
  eatLvDou = false;
}

// Only zeroes the timers. The running tasks notice on their next frame and clear flags and objects
// themselves, so both effects last until then. Flight and mung beans are not touched.
void CatControl::ClearAllDebuff() {
  confuseTimer = 0;
  shitTimer = 0;
}

// Shares Mask with ConfuseTask, so whichever acts last decides whether it shows.
void CatControl::TakeMask(bool take) { SetObjectActive(Mask, take); }

lc::Task CatControl::CatSpeak() {
  lc::CancellationToken token = cts.Token();
  while (isAlive) {
    // Kept so that Dead can stop a line in the middle. With no clips it is null and the loop just
    // goes on waiting.
    SpeakBoy = CatVoiceList.empty() ? nullptr : SceneSounds::OneShot(CatVoiceList);
    co_await lc::Delay(lc::Random::Range(8000, 12000), token);
  }
}

// Chicken -----------------------------------------------------------------------------------------

void CatControl::GetJi(::Ji& ji) {
  // The cat carries one chicken at a time; a second is left untouched.
  if (HaveJi()) return;
  Ji = &ji;
  ji.Pickup(true);
  // Without an anchor the chicken still counts as carried, but keeps its own parent and position.
  if (lc::Transform* anchor = JiPos.Get()) {
    ji.gameObject().SetParent(&anchor->gameObject(), false);
    ji.transform().SetLocalPosition(glm::vec3(0));
    ji.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

// Recycles the chicken as well as forgetting it, and is harmless with none carried.
void CatControl::DropJi() {
  if (::Ji* ji = Ji.Get()) ji->Berecyle();
  Ji = nullptr;
}

bool CatControl::HaveJi() const { return Ji.IsValid(); }

::Ji* CatControl::CarriedJi() const { return Ji.Get(); }

// Only forgets the chicken; unlike DropJi it leaves the object itself alone.
void CatControl::LoseJi() { Ji = nullptr; }

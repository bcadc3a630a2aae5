#include "items/Ji.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "roles/SceneSounds.h"

namespace {
// Kept lists: a sound per pick-up or death must not build a list of clip names each time.
const std::vector<std::string> kPickUp{"叮咚鸡尖"};
const std::vector<std::string> kDeath{"鸡没1", "鸡没2"};
}  // namespace

Ji::Ji()
    : soundlist{"鸡待机切片1", "鸡待机切片2", "鸡待机切片3", "鸡待机切片1", "鸡待机切片2",
                "鸡待机切片3", "鸡待机切片1", "鸡待机切片2", "鸡待机切片3", "鸡待机切片4"} {
  Type = ItemType::叮咚鸡;
}

void Ji::Awake() {
  // The solid volume may sit on a child on its own layer (one that meets the ground only).
  std::vector<lc::Collider*> volumes;
  gameObject().GetComponentsInChildren<lc::Collider>(volumes, true);
  for (lc::Collider* c : volumes)
    if (!c->isTrigger) {
      collider = c;
      break;
    }
  rg = GetComponent<lc::Rigidbody>();
}

void Ji::Start() { Born(0); }

void Ji::Born(float timer) {
  ItemBase::Born(timer);
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  transform().Rotate({0, static_cast<float>(lc::Random::Range(0, 360)), 0});
  gameObject().SetActive(true);
  Pickup(false);
  if (noiseLoopRunning_)
    isMakingNosise = true;
  else
    MakeNoiseTask();
}

void Ji::Berecyle() { ItemBase::Berecyle(); }

lc::Task Ji::MakeNoiseTask() {
  noiseLoopRunning_ = true;
  isMakingNosise = true;
  while (isMakingNosise && gameObject().activeInHierarchy()) {
    idleAB = SceneSounds::Sound(soundlist, false, true);
    if (AudioBoy* ab = idleAB.Get()) {
      ab->Set3DPosition(&gameObject(), transform().position());
      ab->Play();
    }
    co_await lc::Delay(lc::Random::Range(2500, 5000));
  }
  noiseLoopRunning_ = false;
}

void Ji::Pickup(bool TrueOrNot) {
  lc::Collider* c = collider.Get();
  lc::Rigidbody* body = rg.Get();
  if (TrueOrNot) {
    SceneSounds::OneShot(kPickUp);
    if (c) c->SetEnabled(false);
    if (body) body->isKinematic = true;
    if (lc::GameObject* f = Feet.Get()) f->SetActive(false);
  } else {
    if (body) body->isKinematic = false;
    if (c) c->SetEnabled(true);
    if (lc::GameObject* f = Feet.Get()) f->SetActive(true);
  }
}

void Ji::Drop(lc::Transform* content) {
  Pickup(false);
  gameObject().SetParent(content ? &content->gameObject() : nullptr, true);
}

void Ji::DeadByBite(lc::Transform& content) {
  gameObject().SetParent(&content.gameObject(), true);
  transform().SetLocalPosition(glm::vec3(0));
  transform().Rotate({0, 0, 90});
  Dead();
}

void Ji::StopCluck() {
  isMakingNosise = false;
  // A cluck that has ended went back to the pool by itself (and may be someone else's sound by
  // now); only the player still attached to this chicken is its own.
  if (AudioBoy* ab = idleAB.Get(); ab && ab->gameObject().parent() == &gameObject()) {
    ab->Stop();
    ab->RecyleSelf();
  }
  idleAB = nullptr;
}

void Ji::Dead() {
  SceneSounds::OneShot(kDeath);
  StopCluck();
  // A dead chicken (in a biter's mouth, on a run-over cat) is never picked up again until it is
  // born anew: the cat's hit box may still touch it right there.
  CanPickUp = false;
}

void Ji::OnDestroy() {
  isMakingNosise = false;
  // When everything goes at once (the pools being cleared) the player goes too: leave it.
  AudioBoy* ab = idleAB.Get();
  if (ab && !ab->IsDestroying() && !ab->gameObject().IsDestroying()) StopCluck();
  idleAB = nullptr;
}

LC_REGISTER_COMPONENT(Ji, "Ji", .Base("ItemBase").Field("Feet", &Ji::Feet));

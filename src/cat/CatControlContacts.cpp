// The cat's contacts and deaths: what its hit box, climb sensor and body touch, and every way
// a life ends (each through Dead with the label key of the death screen).
#include <cmath>
#include <exception>
#include <stdexcept>

#include "cat/CatControl.h"
#include "cat/ColliderInfoSender.h"
#include "data/InfoMgr.h"
#include "items/Ji.h"
#include "lanes/River.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/CatContacts.h"
#include "roles/CatScene.h"
#include "roles/RunStream.h"
#include "roles/SceneSounds.h"

namespace {
// Returns the body so a caller can chain the kinematic switch onto the stop, or null when the
// reference is empty; callers must test the result.
lc::Rigidbody* Stop(const lc::Ref<lc::Rigidbody>& rb) {
  lc::Rigidbody* body = rb.Get();
  if (body) body->SetVelocity(glm::vec3(0));
  return body;
}
}  // namespace

// Shared end of every death here; the callers add their own animation, sound and body handling
// around it. It has no isAlive test, so a second call would report a second game over.
void CatControl::Dead(const std::string& reason) {
  if (invulnerable) return;
  // A rise still under way is killed, so the tween does not go on lifting a dead cat.
  if (tween.IsPlaying()) tween.Kill();
  if (AudioBoy* ab = SpeakBoy.Get()) ab->Stop();
  // Cleared before the cancel, so a task that looks at isAlive once the token fires already finds
  // the life over.
  isAlive = false;
  cts.Cancel();
  if (CatScene* scene = CatScene::Current())
    scene->GameOver(reason);
  else
    lc::Log::Info("cat died: " + reason);
}

// A dash protects from cars, dog bites and shocks, but not from the river's dead area. Ground
// areas are reported without an isAlive test, so the run keeps following them after a death.
void CatControl::OnTriggerInfo(ColliderInfoSender&, lc::Collider& other) {
  lc::GameObject& o = other.gameObject();
  if (o.CompareTag("CarRoll")) {
    if (isAlive && !InDash) BeRunOver();
  } else if (o.CompareTag("CarKnock")) {
    if (isAlive && !InDash) BeKnockFly(other);
  } else if (o.CompareTag("DogBite")) {
    // The tag sits on the bite volume while the CatHunter may be on a parent, hence the search
    // upwards. Without one the touch is ignored.
    if (isAlive && !InDash)
      if (CatHunter* dog = o.GetComponentInParent<CatHunter>()) BeBiteByDog(*dog);
  } else if (o.CompareTag("RiverDeadArea")) {
    if (isAlive) Sink(true);
  } else if (o.CompareTag("ShockArea")) {
    if (isAlive && !InDash) BeShock();
  } else if (o.CompareTag("GroundArea")) {
    if (RunStream* run = RunStream::Current()) run->CatEntersArea(o);
  }
}

void CatControl::OnTriggerExitInfo(ColliderInfoSender&, [[maybe_unused]] lc::Collider& other) {
  if (other.gameObject().CompareTag("GroundArea"))
    if (RunStream* run = RunStream::Current()) run->CatLeavesArea();
}

// Puts the cat on top of the box it touched. For an object at y 1 with centre 0.5 and height 1,
// top is 1 + 0.5 + 0.5 = 2, so the cat goes to y 2.8 and 0.3 forward in z.
void CatControl::OnClimbTriggerInfo(ColliderInfoSender&, lc::Collider& other) {
  if (!isAlive) return;
  try {
    auto* box = dynamic_cast<lc::BoxCollider*>(&other);
    // Caught below in this method: other volume shapes are logged with the object's name and the
    // cat stays where it is, because the move comes last.
    if (!box) throw std::runtime_error("not a box volume");
    const float top = other.transform().position().y + box->center.y + box->size.y / 2;
    glm::vec3 p = transform().position();
    transform().SetPosition({p.x, top + 0.8f, p.z + 0.3f});
  } catch (const std::exception& e) {
    lc::Log::Error(std::string("攀爬异常:") + e.what());
    lc::Log::Error("攀爬对象:" + other.gameObject().name());
  }
}

void CatControl::OnCollisionEnter(const lc::Collision& collision) {
  if (!collision.gameObject) return;
  lc::GameObject& o = *collision.gameObject;
  const bool building = o.CompareTag("Building");
  // The building is told of the knock whether or not the cat is dashing; only the cat's own
  // reaction below depends on the dash.
  if (building)
    if (Knockable* k = o.GetComponentInParent<Knockable>()) k->BeKnock();
  if (building || o.CompareTag("Block")) {
    if (InDash) {
      // InDash is not cleared here. The timer is set to 0.1 whatever was left of the dash.
      DashTimer = 0.1f;
      Stop(rb);
      SetAnimation(CatAnimationEnum::KnockBlock, true);
    }
  }
}

void CatControl::Starve() {
  // Each death tests this itself because it has effects outside Dead, such as animation, sound and
  // freezing the body, which the test in Dead would not hold back.
  if (invulnerable) return;
  SetAnimation(CatAnimationEnum::StarveToDead, true);
  Dead("饿死");
  if (lc::Rigidbody* body = Stop(rb)) body->isKinematic = true;
  SceneSounds::OneShot({"饿死"});
}

void CatControl::BeRunOver() {
  if (invulnerable) return;
  if (::Ji* ji = Ji.Get()) ji->Dead();
  SetAnimation(CatAnimationEnum::DeadbyCar, true);
  if (lc::Rigidbody* body = Stop(rb)) body->isKinematic = true;
  Dead("死于碾压");
  SceneSounds::OneShot({"松鼠声"});
}

// Dead comes before the knock-out flight, which works because knockOutTask depends on neither
// isAlive nor the life's token.
void CatControl::BeKnockFly(lc::Collider& other) {
  if (invulnerable) return;
  if (::Ji* ji = Ji.Get()) ji->Dead();
  SceneSounds::CarKnockSound(transform().position());
  if (lc::Rigidbody* body = Stop(rb)) body->isKinematic = true;
  Dead("被撞飞");
  // The vector points from the car to the cat, so the cat is thrown away from what hit it.
  BeKnockOut(transform().position() - other.transform().position(), true);
  SceneSounds::OneShot({"惨叫尖锐"});
}

void CatControl::BeKnockOut(glm::vec3 direct, bool up) {
  if (invulnerable) return;
  const float len = glm::length(direct);
  // With both at the same spot there is no direction; a zero vector avoids dividing by zero, and
  // with `up` the cat then goes straight up.
  const glm::vec3 n = len <= 1e-5f ? glm::vec3(0) : direct / len;
  SetAnimation(CatAnimationEnum::KnockOut, true);
  if (lc::Rigidbody* body = rb.Get()) {
    // knockOutTask writes the position itself each frame, so gravity and forces must not move the
    // body as well.
    body->isKinematic = true;
    body->useGravity = false;
  }
  // An offset of (3, 0, 4) gives n = (0.6, 0, 0.8) and v = (1.2, 1, 1.6) with `up`; the task's
  // factor 12 makes that (14.4, 12, 19.2) per second.
  knockOutTask({2 * n.x, up ? 1.0f : 0.0f, 2 * n.z});
}

// Moves the cat for up to 10 seconds, or until isKonckingOut is cleared from elsewhere.
lc::Task CatControl::knockOutTask(glm::vec3 v) {
  isKonckingOut = true;
  float t = 10;
  while (isKonckingOut && t > 0) {
    const float dt = lc::Time::Get().deltaTime;
    transform().SetPosition(transform().position() + v * 12.0f * dt);
    t -= dt;
    co_await lc::NextFrame();
  }
}

void CatControl::BeBiteByDog(CatHunter& dog) {
  if (invulnerable) return;
  if (!isAlive || !dog.CanBite()) return;
  // A carried chicken takes the bite in the cat's place: the dog gets the call and the method
  // returns before Dead.
  if (Ji.Get()) {
    dog.CatachJi(*this);
    return;
  }
  SceneSounds::OneShot({"猫惨叫"});
  SetAnimation(CatAnimationEnum::BeEat, true);
  Dead("被狗咬死");
  if (lc::Rigidbody* body = rb.Get()) {
    body->isKinematic = true;
    body->useGravity = false;
  }
  lc::GameObject* body = myBody.Get();
  lc::Transform* mouth = dog.MousePos.Get();
  if (body && mouth) body->SetParent(&mouth->gameObject(), true);
  dog.CatchCat(*this);
  // Set after CatchCat, so the body ends at its parent's origin, the mouth if there is one, even
  // if that call moved things.
  if (body) body->transform().SetLocalPosition(glm::vec3(0));
}

// Unlike the dog's bite, this asks for no CanBite and a carried chicken does not save the cat.
void CatControl::BeBiteByAlligator(Biter& alligator) {
  if (invulnerable) return;
  if (!isAlive) return;
  SetAnimation(CatAnimationEnum::Idle, true);
  Dead(alligator.gameObject().CompareTag("HeMa") ? "被河马咬死" : "被鳄鱼咬死");
  if (lc::Rigidbody* body = Stop(rb)) body->isKinematic = true;
  SceneSounds::OneShot({"鳄鱼撕咬"});
  lc::GameObject* body = myBody.Get();
  lc::Transform* mouth = alligator.MousePos.Get();
  if (body && mouth) {
    body->SetParent(&mouth->gameObject(), true);
    body->transform().SetLocalPosition(glm::vec3(0));
  }
}

void CatControl::Sink(bool rapids) {
  if (invulnerable) return;
  // The rapids drown a cat with power to spare: the death screen says why.
  if (rapids) deathScreenLabel = "卷入急流";
  if (lc::Rigidbody* body = Stop(rb)) body->isKinematic = true;
  SceneSounds::OneShot({"冒泡"});
  // The reason is the same with or without rapids; only deathScreenLabel differs, and it is set
  // above so that it is in place when GameOver runs.
  Dead("淹死");
  SetAnimation(CatAnimationEnum::Sink, true);
  if (::Ji* ji = Ji.Get()) {
    // Without a river to fall into, the chicken is simply let go where it is.
    River* river = CurrentRiver.Get();
    ji->Drop(river ? &river->transform() : nullptr);
  }
}

// The one death here that leaves the body under physics instead of making it kinematic.
void CatControl::BeShock() {
  if (invulnerable) return;
  if (::Ji* ji = Ji.Get()) {
    ji->Berecyle();
    Ji = nullptr;
  }
  // Read before Dead, because cancelling the life can end FlyingTask, which clears InFly.
  if (InFly)
    if (InfoMgr* info = InfoMgr::instance.Get())
      info->AddMissionProcess(MissionType::飞行时死亡, 1);
  lc::Rigidbody* body = Stop(rb);
  SceneSounds::OneShot({"仓鼠声"});
  if (ResControl* res = ResControl::instance.Get())
    if (lc::GameObject* fx = res->GetObjByName("电击特效")) {
      fx->transform().SetPosition(transform().position());
      fx->SetActive(true);
    }
  Dead("被电死");
  // Rise switches gravity off for the flight; turning it on again lets a cat shocked in the air
  // fall.
  if (body) body->useGravity = true;
  SceneSounds::OneShot({"被电1", "被电2"});
  for (const lc::Ref<lc::MeshRenderer>& m : BodyMeshes)
    if (lc::MeshRenderer* r = m.Get()) {
      r->useColorOverride = true;
      r->colorOverride = BlackMaterial;
    }
  SetAnimation(CatAnimationEnum::ShockToDead, true);
}

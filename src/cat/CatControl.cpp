#include "cat/CatControl.h"

#include <algorithm>
#include <cmath>

#include "cat/CameraFollow.h"
#include "cat/ColliderInfoSender.h"
#include "data/InfoMgr.h"
#include "items/Ji.h"
#include "lanes/River.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/CatContacts.h"
#include "roles/CatPanel.h"
#include "roles/CatScene.h"
#include "roles/SceneSounds.h"

namespace {
void SetObjectActive(const lc::Ref<lc::GameObject>& o, bool active) {
  if (lc::GameObject* g = o.Get()) g->SetActive(active);
}
// Without a registered camera follow the stick is used unturned.
float StickAngle() {
  CameraFollow* follow = CameraFollow::instance.Get();
  return follow ? follow->StickFixedAngle : 0.0f;
}
void AddMission(MissionType type) {
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(type, 1);
}
// Kept lists: a sound played as the cat plays must not build a list of clip names each time.
const std::vector<std::string> kLogClip{"浮木切片"};
const std::vector<std::string> kIntoWater{"入水1", "入水2"};
}  // namespace

CatControl::CatControl() { PushPower = 120; }

void CatControl::Awake() {
  // The chicken rides on the anchor: its first pick-up in a run must not grow a list.
  if (lc::Transform* anchor = JiPos.Get())
    anchor->gameObject().ReserveChildren(anchor->gameObject().children().size() + 1);
  // The handlers capture this cat directly, so a sender must not fire them once the cat is gone.
  if (ColliderInfoSender* s = TriggerInfo.Get()) {
    s->TriggerInfo.Add(
        [this](ColliderInfoSender& from, lc::Collider& other) { OnTriggerInfo(from, other); });
    s->TriggerExitInfo.Add(
        [this](ColliderInfoSender& from, lc::Collider& other) { OnTriggerExitInfo(from, other); });
  }
  if (ColliderInfoSender* s = ClimbInfoSender.Get())
    s->TriggerInfo.Add(
        [this](ColliderInfoSender& from, lc::Collider& other) { OnClimbTriggerInfo(from, other); });
}

void CatControl::Born() {
  cts = lc::CancellationTokenSource();
  CatScene* scene = CatScene::Current();
  MoveStick = scene ? scene->MoveStickWidget() : nullptr;
  CatPanel* panel = CatPanel::Current();
  HaQiCDFill = panel ? panel->HaQiCdFillImage() : nullptr;
  rb = GetComponent<lc::Rigidbody>();
  if (lc::Rigidbody* body = rb.Get()) {
    body->isKinematic = false;
    body->useGravity = true;
  }
  haQiCDTimer = 0;
  isAlive = true;
  deathScreenLabel.clear();
  lastStepPos_ = transform().position();  // a pooled cat must not carry the last run's place
  InDash = false;
  InAnima = false;
  currentMaxPower = power = DefaultMaxPower;
  InConfuse = false;
  InShit = false;
  for (auto* o : {&Mask, &TrailPS, &DebuffPs, &LvDouPs, &RisePs}) SetObjectActive(*o, false);
  SetAnimation(CatAnimationEnum::Idle, true);
  TryAcclerate = false;
  SetBlockActive(true);
  PowerRegain();
  CatSpeak();
}

// The order of the tests is the priority: a sprint with eatLvDou gives 27 even when InShit is also
// set, and InFly counts only when not sprinting.
float CatControl::currentSpeed() const {
  if (acclerate && eatLvDou) return 27;
  if (acclerate && InShit) return 18;
  if (acclerate) return accelateSpeed;
  if (InFly) return 18;
  if (eatLvDou) return 15;
  if (InShit) return 6;
  return moveSpeed;
}

void CatControl::Update() {
  // While the game is paused (tutorial, pause menu) no control acts: no run starts, no dash.
  if (!isAlive || lc::Time::Get().timeScale <= 0) return;
  const float dt = lc::Time::Get().deltaTime;
  lc::Rigidbody* body = rb.Get();
  if (InControl()) {
    if (lc::Input::Get().GetKeyDown("W")) Dash();  // developer key
    {
      lc::Joystick* stick = MoveStick.Get();
      glm::vec2 d = stick ? stick->Direction() : CatScene::Stick();
      if (glm::length(d) > 0) {
        // Stick angle transform: a positive angle turns the stick direction counter-clockwise.
        const float len = glm::length(d);
        // Only the direction is kept, so a half-pushed stick moves the cat as fast as a full one.
        // A push too small to normalise becomes zero and falls into the idle branch below.
        glm::vec2 u = len > 1e-5f ? d / len : glm::vec2(0);
        // Stick y maps to world z. Pushing straight up, (0, 1), with an angle of 90 gives (-1, 0,
        // 0).
        float a = glm::radians(StickAngle());
        moveDirect = {u.x * std::cos(a) - u.y * std::sin(a), 0,
                      u.x * std::sin(a) + u.y * std::cos(a)};
      } else {
        moveDirect = glm::vec3(0);
        // In water the velocity is left alone, otherwise letting go of the stick would cancel the
        // drift the river builds up in ApplyWater.
        if (!inWater && body) body->SetVelocity(glm::vec3(0));
      }
      if (glm::dot(moveDirect, moveDirect) < 1e-10f) {
        if (!InFly) SetAnimation(CatAnimationEnum::Idle, true);
      } else {
        // Confusion reverses the steering after the idle test, so a centred stick still means
        // standing still.
        if (InConfuse) moveDirect = -moveDirect;
        lc::Transform& t = transform();
        const glm::quat look =
            glm::angleAxis(std::atan2(moveDirect.x, moveDirect.z), glm::vec3(0, 1, 0));
        // The turn covers a share of the remaining angle: a rotateSpeed of 10 at 60 frames a
        // second closes about a sixth per frame. The cap at 1 keeps a long frame from turning past
        // the target.
        t.SetRotation(glm::slerp(t.rotation(), look, std::min(1.0f, rotateSpeed * dt)));
        // Velocity follows the facing just reached, not the stick, so the cat curves into a new
        // direction instead of sliding sideways.
        if (body) body->SetVelocity(t.forward() * currentSpeed());
        const float cost = PowerCostInRun * dt;
        // Sprinting needs the whole frame's cost in power and extra power together, so the
        // CostPower call inside cannot fall short.
        if (TryAcclerate && !inWater && !InFly && power + extraPower >= cost) {
          CostPower(cost);
          SetAnimation(CatAnimationEnum::Run, true);
          acclerate = true;
          // Called after the cost is taken, because the delay chosen depends on whether any power
          // is left.
          SetPowerRegainDelay();
        } else {
          if (!InFly) SetAnimation(CatAnimationEnum::Walk, true);
          acclerate = false;
        }
      }
    }
  }

  if (inWater) {
    currentHungry += HungryGainInWater * dt;
    const float loss = PowerLoseInWater * dt;
    if (loss > power + extraPower)
      power = extraPower = 0;
    else
      CostPower(loss);
    // Re-armed on each frame in water, so regain waits its full delay after the cat climbs out.
    SetPowerRegainDelay();
    if (power + extraPower <= 0) {
      // Returns before the hunger check and the panel refresh, so a drowning cat does not also
      // starve in the same frame.
      Sink();
      return;
    }
  } else {
    currentHungry += HungryGain * dt;
  }
  // Comes on top of the land or water gain added above, not in place of it.
  if (acclerate) currentHungry += HungryGainInDash * dt;
  if (currentHungry >= 100) Starve();
  // Hunger eats into the ceiling for power: at hunger 30 the ceiling is 70, and a power of 85 is
  // cut to 70.
  currentMaxPower = std::max(0.0f, 100 - currentHungry);
  power = std::min(power, currentMaxPower);
  if (CatPanel* panel = CatPanel::Current())
    panel->FreshStatusSlider(currentMaxPower, extraPower / maxExtraPower, power, currentHungry, 0);
}

// Power and hunger --------------------------------------------------------------------------------

bool CatControl::CostPower(float _power) {
  // Own power is spent before extra power. A cost of 10 with power 4 and extra 8 takes all 4, then
  // 6 of the extra, leaving 0 and 2.
  if (_power <= power) {
    power -= _power;
    return true;
  }
  if (_power <= power + extraPower) {
    extraPower -= _power - power;
    power = 0;
    return true;
  }
  // A cost beyond both pools still empties them; false tells the caller it was not fully paid, not
  // that nothing was taken.
  power = extraPower = 0;
  return false;
}

// Also clears the regain delay, so outside water PowerRegain can resume on its next pass. The gain
// stops at the hunger-limited ceiling.
void CatControl::AddPower(float addtion) {
  PowerRegainDelayTimer = 0;
  power = std::min(power + addtion, currentMaxPower);
}

// Capped by maxExtraPower alone; hunger does not lower this pool.
void CatControl::AddExtraPower(float addtion) {
  extraPower = std::min(extraPower + addtion, maxExtraPower);
}

// Eating raises the ceiling but adds no power by itself; PowerRegain or AddPower has to fill the
// new room.
void CatControl::ReduceHungry(float reduce) {
  currentHungry = std::max(0.0f, currentHungry - reduce);
  FreshMaxPower();
}

void CatControl::FreshMaxPower() {
  currentMaxPower = std::max(0.0f, 100 - currentHungry);
  power = std::min(power, currentMaxPower);
}

// Call it after spending: a cat with anything left waits PowerRegainDelay, while one drained to
// zero waits PowerRunOutDelay.
void CatControl::SetPowerRegainDelay() {
  PowerRegainDelayTimer = power + extraPower > 0 ? PowerRegainDelay : PowerRunOutDelay;
}

// Runs beside Update from Born until the cat dies or the token is cancelled.
lc::Task CatControl::PowerRegain() {
  lc::CancellationToken token = cts.Token();
  while (true) {
    co_await lc::NextFrame(token);
    if (!isAlive) co_return;
    const float dt = lc::Time::Get().deltaTime;
    // May pass the ceiling by one frame's gain; Update trims it. The delay is tested before it is
    // counted down, so the frame in which it runs out gives no power yet.
    if (power < currentMaxPower && PowerRegainDelayTimer <= 0) power += dt * PowerRegainSpeed;
    if (PowerRegainDelayTimer > 0 && !inWater) PowerRegainDelayTimer -= dt;
  }
}

// Movement helpers --------------------------------------------------------------------------------

void CatControl::Dash() {
  // Direction and time are renewed even during a dash. The running GoDash loop reads both members
  // on each pass, so a repeat extends and redirects it, and InDash keeps a second loop from adding
  // its push on top.
  DashDirect = transform().forward();
  DashTimer = DashTime;
  if (!InDash) GoDash();
}

lc::Task CatControl::GoDash() {
  InDash = true;
  // Clears the old motion so the dash starts from rest, whatever way the cat was moving.
  if (lc::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0));
  SetObjectActive(TrailPS, true);
  lc::CancellationToken token = cts.Token();
  while (isAlive && DashTimer > 0) {
    const float dt = lc::Time::Get().deltaTime;
    // The body is looked up again after each wait, as it may have gone meanwhile. Scaling by dt
    // makes the total push nearly independent of frame rate: with DashSpeed 60, a current speed of
    // 10 and 0.2 seconds, the pushes add up to about 14.
    if (lc::Rigidbody* body = rb.Get())
      body->AddForce(DashDirect * dt * (DashSpeed + currentSpeed()), lc::ForceMode::VelocityChange);
    DashTimer -= dt;
    co_await lc::NextFrame(token);
  }
  SetObjectActive(TrailPS, false);
  InDash = false;
  DashTimer = 0;
}

// Switches only the solid volumes; triggers keep reporting contacts while the cat is passable.
void CatControl::SetBlockActive(bool active) {
  std::vector<lc::Collider*> volumes;
  gameObject().GetComponents<lc::Collider>(volumes);
  for (lc::Collider* c : volumes)
    if (!c->isTrigger) c->SetEnabled(active);
}

// Parenting to the mount makes the cat move with it. horse also marks the cat as riding, so it has
// to be set and cleared together with the parent.
void CatControl::CatchARider(lc::Transform& t) {
  horse = &t;
  gameObject().SetParent(&t.gameObject(), true);
}

void CatControl::LeaveHose() {
  horse = nullptr;
  gameObject().SetParent(nullptr, true);
}

void CatControl::FixedUpdate() {
  if (!isAlive) return;
  StepOverLip();
  ProbeGround();
}

namespace {
// The highest edge a walking cat steps onto by itself, metres above its sole, and how far
// above that edge it is set down.
constexpr float kLipHeight = 0.06f;
constexpr float kLipClearance = 0.03f;
}  // namespace

// Walking leaves the cat no vertical speed, so an edge a centimetre or two above its sole holds
// it for good: a river's bank, or the next lane's edge once a landing has sunk the sole a
// little into the ground at a seam. A cat that moves at a small part of its walking speed
// while nothing stands in its way above such a lip is set down just over it, as a player
// expects of flat ground.
void CatControl::StepOverLip() {
  const glm::vec3 pos = transform().position();
  const glm::vec3 moved = pos - lastStepPos_;
  lastStepPos_ = pos;
  lc::Rigidbody* body = rb.Get();
  if (!body || body->isKinematic || !InControl() || inWater || InFly || horse.Get()) return;
  const glm::vec3 want{moveDirect.x, 0, moveDirect.z};
  if (glm::dot(want, want) < 1e-6f) return;
  const float step = currentSpeed() * lc::Time::Get().fixedDeltaTime;
  if (glm::length(glm::vec2(moved.x, moved.z)) > 0.25f * step) return;
  const glm::vec3 dir = glm::normalize(want);
  const float sole = SoleDepth();
  float reach = 0.1f;
  if (auto* box = GetComponent<lc::BoxCollider>(); box && !box->isTrigger)
    reach += 0.5f * std::max(box->size.x, box->size.z);
  const glm::vec3 above = pos + glm::vec3(0, kLipHeight - sole, 0);
  for (const lc::RaycastHit& h :
       lc::Physics::RaycastAll(above, dir, reach, lc::Physics::kAllLayers, false))
    if (h.bodyObject != &gameObject()) return;  // a real obstacle, not a lip
  // Only a lip of solid ground ahead, within reach of the sole: step onto it.
  const glm::vec3 ahead = above + dir * reach;
  for (const lc::RaycastHit& h : lc::Physics::RaycastAll(ahead, glm::vec3(0, -1, 0),
                                                         2 * kLipHeight, lc::Physics::kAllLayers,
                                                         false)) {
    if (h.bodyObject == &gameObject()) continue;
    // Only an edge above a sunk sole holds the cat; level or lower ground ahead does not.
    const float rise = h.point.y - (pos.y - sole);
    if (rise > 0 && rise <= kLipHeight)
      transform().SetPosition({pos.x, h.point.y + sole + kLipClearance, pos.z});
    return;
  }
}

namespace {
// How far below its sole the ground probe reaches: far enough to find what the cat stands on,
// short enough that a cat standing on wood or an animal does not see the water under it.
constexpr float kProbeBelowSole = 0.2f;
// Water drag on a swimmer, 1/s: a released stick glides to a stop, and the current's push
// settles at a steady drift instead of speeding up for ever.
constexpr float kWaterDrag = 1.5f;
// A swimmer whose sole is within this of the bed rests on it; the water bears its weight there,
// so ground friction never holds it against the current.
constexpr float kRestOnBed = 0.05f;
}  // namespace

// Measures how far the solid volumes reach below the cat's origin. An upright capsule centred at y
// 0.4 with height 1 ends at -0.1, giving a depth of 0.1.
float CatControl::SoleDepth() const {
  float depth = 0;
  for (const auto& c : gameObject().components()) {
    const auto* volume = dynamic_cast<const lc::Collider*>(c.get());
    if (!volume || volume->isTrigger) continue;
    float bottom = volume->center.y;
    if (auto* box = dynamic_cast<const lc::BoxCollider*>(volume))
      bottom -= box->size.y * 0.5f;
    else if (auto* sphere = dynamic_cast<const lc::SphereCollider*>(volume))
      bottom -= sphere->radius;
    else if (auto* capsule = dynamic_cast<const lc::CapsuleCollider*>(volume))
      bottom -= capsule->direction == 1 ? capsule->height * 0.5f : capsule->radius;
    // The deepest volume wins, and one that ends above the origin counts as 0, so the result is
    // never negative.
    depth = std::max(depth, -bottom);
  }
  return depth;
}

void CatControl::ProbeGround() {
  // The probe runs from the cat's origin, which stands above its sole, to a little below it.
  const float sole = SoleDepth();
  const glm::vec3 origin = transform().position();
  const float reach = sole + kProbeBelowSole;
  const auto& hits = lc::Physics::RaycastAll(origin, glm::vec3(0, -1, 0), reach,
                                             lc::Physics::kAllLayers, true);
  // Riding: the first rideable hit in cast order, by the tag of the volume hit. The first solid
  // hit that is not the cat itself is what it stands on (or is falling toward).
  const lc::RaycastHit* ride = nullptr;
  const lc::RaycastHit* water = nullptr;
  float bed = -1;
  for (const lc::RaycastHit& h : hits) {
    const lc::GameObject& o = h.collider->gameObject();
    if (!ride &&
        (o.CompareTag("FloatingWood") || o.CompareTag("Alligator") || o.CompareTag("HeMa")))
      ride = &h;
    if (!water && o.CompareTag("Water")) water = &h;
    if (bed < 0 && !h.collider->isTrigger && h.bodyObject != &gameObject())
      bed = std::max(0.0f, h.distance - sole);
  }
  // Copy what the buffer holds before anything else can query the physics world.
  River* river = water ? water->collider->GetComponentInParent<River>() : nullptr;
  const bool hasWater = water != nullptr;
  const glm::vec3 splashAt = water ? water->point : origin;
  if (ride) {
    if (!horse) {
      lc::GameObject& mount = ride->bodyObject ? *ride->bodyObject : ride->collider->gameObject();
      CatchARider(mount.transform());
      if (mount.CompareTag("FloatingWood")) {
        AddMission(MissionType::踩上浮木);
        SceneSounds::OneShot(kLogClip);
      } else if (mount.CompareTag("Alligator")) {
        AddMission(MissionType::踩上鳄鱼背);
      } else if (mount.CompareTag("HeMa")) {
        AddMission(MissionType::踩上河马背);
      }
    }
  } else if (horse) {
    LeaveHose();
  }
  ApplyWater(hasWater, river, splashAt, bed);
}

void CatControl::ApplyWater(bool water, River* river, const glm::vec3& splashAt, float bed) {
  lc::Rigidbody* body = rb.Get();
  if (water) {
    if (!CurrentRiver) {
      SceneSounds::OneShot(kIntoWater);
      if (ResControl* res = ResControl::instance.Get())
        if (lc::GameObject* fx = res->GetObjByName("RiverSplash")) {
          fx->transform().SetPosition(splashAt);
          fx->SetActive(true);
        }
    }
    inWater = true;
    CurrentRiver = river;
  } else {
    inWater = false;
    if (CurrentRiver) {
      CurrentRiver = nullptr;
      if (body) body->SetVelocity(glm::vec3(0));
    }
  }
  River* r = CurrentRiver.Get();
  if (!r || !body || body->isKinematic) return;
  const float dt = lc::Time::Get().fixedDeltaTime;
  body->AddForce(PushPower * r->Direct * dt, PushMode);
  // Swimming: the water carries the weight of a cat resting on the bed and drags on its motion
  // across the surface, so the current sets it drifting at a steady pace.
  if (bed >= 0 && bed <= kRestOnBed && body->useGravity)
    body->AddForce(-lc::Physics::gravity() * body->gravityScale, lc::ForceMode::Acceleration);
  glm::vec3 v = body->velocity();
  body->AddForce(-kWaterDrag * glm::vec3(v.x, 0, v.z), lc::ForceMode::Acceleration);
}

void CatControl::OnDestroy() {
  isAlive = false;
  isKonckingOut = false;
  InConfuse = false;
  InShit = false;
  InAnima = false;
  // Cancels the coroutines waiting on this source's token, so they do not go on using a destroyed
  // cat.
  cts.Cancel();
}

// Animation ---------------------------------------------------------------------------------------

void CatControl::AnimaTrigger(const std::string& trigger) {
  if (lc::Animator* a = bodyAnima.Get()) a->SetTrigger(trigger);
}

// Looks at animator layer 0 only, and is false without an animator.
bool CatControl::IsCurrentAnimation(const std::string& name) const {
  lc::Animator* a = bodyAnima.Get();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(name);
}

// Update asks for Idle, Walk or Run on every frame, so those fire only when their state is not
// already showing; otherwise triggers would be set again and again. The others fire on each
// request. The second argument is ignored.
void CatControl::SetAnimation(CatAnimationEnum animaEnum, bool) {
  switch (animaEnum) {
    case CatAnimationEnum::Idle:
      if (!IsCurrentAnimation("Cat01_Idle")) AnimaTrigger("Idle");
      break;
    case CatAnimationEnum::DeadbyCar:
      AnimaTrigger("DeadbyCar");
      break;
    case CatAnimationEnum::Run:
      if (!IsCurrentAnimation("Cat01_Run")) AnimaTrigger("Run");
      break;
    case CatAnimationEnum::Walk:
      if (!IsCurrentAnimation("Cat01_Move")) AnimaTrigger("Walk");
      break;
    case CatAnimationEnum::Rise:
    case CatAnimationEnum::KnockOut:
      AnimaTrigger("KnockOut");
      break;
    case CatAnimationEnum::Sink:
      AnimaTrigger("Sink");
      break;
    case CatAnimationEnum::StarveToDead:
      AnimaTrigger("StarveToDead");
      break;
    case CatAnimationEnum::KnockBlock:
      AnimaTrigger("KnockBlock");
      break;
    case CatAnimationEnum::ShockToDead:
      AnimaTrigger("ShockToDead");
      break;
    case CatAnimationEnum::BeEat:
      // Uses the idle trigger, without checking whether idle is already showing.
      AnimaTrigger("Idle");
      break;
    case CatAnimationEnum::Haqi:
      break;
  }
}

// The strings are the names by which data reaches these members, so renaming one breaks data that
// uses it. HaQi and Dash are registered as methods and can be called by name.
LC_REGISTER_COMPONENT(CatControl, "CatControl",
                      .Field("bodyAnima", &CatControl::bodyAnima)
                          .Field("HaQiSound", &CatControl::HaQiSound)
                          .Field("TriggerInfo", &CatControl::TriggerInfo)
                          .Field("BlackMaterial", &CatControl::BlackMaterial)
                          .Field("BodyMeshes", &CatControl::BodyMeshes)
                          .Field("CatVoiceList", &CatControl::CatVoiceList)
                          .Field("rotateSpeed", &CatControl::rotateSpeed)
                          .Field("moveSpeed", &CatControl::moveSpeed)
                          .Field("accelateSpeed", &CatControl::accelateSpeed)
                          .Field("DefaultMaxPower", &CatControl::DefaultMaxPower)
                          .Field("maxExtraPower", &CatControl::maxExtraPower)
                          .Field("PowerCostInRun", &CatControl::PowerCostInRun)
                          .Field("PowerLoseInWater", &CatControl::PowerLoseInWater)
                          .Field("PowerRegainDelay", &CatControl::PowerRegainDelay)
                          .Field("PowerRunOutDelay", &CatControl::PowerRunOutDelay)
                          .Field("PowerRegainSpeed", &CatControl::PowerRegainSpeed)
                          .Field("PowerCost_Haqi", &CatControl::PowerCost_Haqi)
                          .Field("HungryGain", &CatControl::HungryGain)
                          .Field("HungryGainInWater", &CatControl::HungryGainInWater)
                          .Field("HungryGainInDash", &CatControl::HungryGainInDash)
                          .Field("DashSpeed", &CatControl::DashSpeed)
                          .Field("DashTime", &CatControl::DashTime)
                          .Field("TrailPS", &CatControl::TrailPS)
                          .Field("myBody", &CatControl::myBody)
                          .Field("PushPower", &CatControl::PushPower)
                          .Field("PushMode", &CatControl::PushMode)
                          .Field("RisePs", &CatControl::RisePs)
                          .Field("Mask", &CatControl::Mask)
                          .Field("DebuffPs", &CatControl::DebuffPs)
                          .Field("LvDouPs", &CatControl::LvDouPs)
                          .Field("JiPos", &CatControl::JiPos)
                          .Field("ClimbInfoSender", &CatControl::ClimbInfoSender)
                          .Method("HaQi", &CatControl::HaQi)
                          .Method("Dash", &CatControl::Dash));

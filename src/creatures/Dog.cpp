#include "creatures/Dog.h"

#include <algorithm>

#include "cat/CatControl.h"
#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "items/Ji.h"
#include "lanes/RunArea.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/RunCat.h"
#include "roles/RunStream.h"
#include "roles/SceneSounds.h"

namespace {
// Kept lists: a sound per death or bite must not build a list of clip names each time.
const std::vector<std::string> kCarDeath{"狗死2", "狗死3", "狗死4"};
const std::vector<std::string> kShockDeath{"狗死电"};
const std::vector<std::string> kNormalDeath{"狗死1"};
const std::vector<std::string> kTear{"狗撕咬"};
const std::vector<std::string> kBoom{"空气炮1"};

// How far short of the cat a path may end and the dog still count the cat within its reach, m.
constexpr float kOutOfReach = 3;
// How far inside its own map a dog that cannot reach the cat waits, m.
constexpr float kHomeMargin = 1;

void Laugh() {
  if (SceneSounds* scene = SceneSounds::Current()) scene->DelayHaha();
}
void Mission(MissionType type) {
  if (InfoMgr* info = InfoMgr::instance.Get()) info->AddMissionProcess(type, 1);
}
}  // namespace

Dog::Dog() = default;

void Dog::Awake() {
  anima = GetComponentInChildren<lc::Animator>(true);
  nav = GetComponentInChildren<lc::NavMeshAgent>(true);
  catMask_ = lc::Layers::GetMask({"CatTriggerBox"});
  hits_.reserve(8);  // the cat's boxes; the sweep runs every step of every life
  barkPlay_.reserve(1);
  if (lc::Transform* mouth = MousePos.Get())  // where a caught chicken is held
    mouth->gameObject().ReserveChildren(mouth->gameObject().children().size() + 1);
  std::vector<lc::Collider*> volumes;
  gameObject().GetComponentsInChildren<lc::Collider>(volumes, true);
  for (lc::Collider* c : volumes)
    if (c->gameObject().CompareTag("DogBite")) bite_ = c;
}

void Dog::RefreshBite() {
  lc::Collider* volume = bite_.Get();
  if (!volume || !volume->enabled() || !isActive) return;
  volume->SetEnabled(false);
  volume->SetEnabled(true);
}

void Dog::ResetTrasnform() { transform().SetRotation(glm::quat(1, 0, 0, 0)); }

void Dog::Active() {
  cts = lc::CancellationTokenSource();
  gameObject().SetActive(true);
  if (lc::Animator* a = anima.Get()) a->SetTrigger("Idle");
  bark = barkList[lc::Random::Range(0, static_cast<int>(barkList.size()))];
  barkPlay_.assign(1, bark);
  dispelTimer = 0;
  if (lc::NavMeshAgent* agent = nav.Get()) {
    agent->speed = MoveSpeed;
    agent->angularSpeed = 360;
    agent->ResetPath();
  }
  if (lc::GameObject* ps = dispelPs.Get()) ps->SetActive(false);
  SetMoving(false);
  ++life_;
  // Dogs of one area come from one spot along one path: each keeps to its own side of it, so
  // a pack runs side by side and closes round the cat instead of stacking into one dog.
  if (RunStream* run = RunStream::Current())
    flank_ = static_cast<int>(run->DogPlace(*this) % 3) - 1;
  pooled_ = holding_ = exploding_ = silenced_ = false;
  isActive = true;
  DelayActive();
}

lc::Task Dog::DelayActive() {
  co_await lc::Delay(500, cts.Token());
  // A dog hissed at (or fed) in its first half second stays as quiet as one hissed at later.
  if (!silenced_) Bark();
}

// Chase ------------------------------------------------------------------------------------------

void Dog::FixedUpdate() {
  if (!isActive) return;
  const glm::vec3 here = transform().position();
  lc::Physics::SphereCastAll(here, AlertRange, glm::vec3(0, -1, 0), 1, catMask_, true, hits_);
  lc::NavMeshAgent* agent = nav.Get();
  bool chasing = false;
  if (!hits_.empty()) {
    if (RunCat* cat = hits_[0].gameObject ? FindCatInParents(*hits_[0].gameObject) : nullptr)
      target = cat->transform().position();
    if (CanBite()) {
      chasing = true;
      if (agent && agent->isOnNavMesh()) {
        const glm::vec3 goal = target + Flank(here);
        agent->SetDestination(goal);
        const glm::vec3 end = agent->pathEnd();
        bool moving = true;
        // The cat is beyond where this dog can go (past the road its map opens, on another
        // map): back into its own map to wait, rather than standing out on the road.
        if (glm::distance(glm::vec2(end.x, end.z), glm::vec2(goal.x, goal.z)) > kOutOfReach) {
          const glm::vec3 home = Home(*agent, goal);
          agent->SetDestination(home);
          moving = glm::distance(glm::vec2(here.x, here.z), glm::vec2(home.x, home.z)) > 0.3f;
        }
        agent->Resume();
        SetMoving(moving);
      }
    }
  }
  if (!chasing && agent && agent->isOnNavMesh()) {
    agent->Stop();
    SetMoving(false);
  }
  if (here.y < -5) {
    Laugh();
    Dead(1.5f);
  }
}

glm::vec3 Dog::Home(lc::NavMeshAgent& agent, const glm::vec3& goal) const {
  lc::NavMeshSurface* surface = agent.surface();
  const RunArea* area = surface ? surface->GetComponent<RunArea>() : nullptr;
  if (!area) return goal;  // a mesh of no map: as near as it gets
  glm::vec3 local = surface->ToLocal(goal);
  const float width = static_cast<float>(area->Width);
  local.z = std::clamp(local.z, std::min(kHomeMargin, width / 2),
                       std::max(width - kHomeMargin, width / 2));
  return surface->ToWorld(local);
}

glm::vec3 Dog::Flank(const glm::vec3& here) const {
  glm::vec3 to(target.x - here.x, 0, target.z - here.z);
  const float d = glm::length(to);
  if (d < 1e-3f || flank_ == 0) return glm::vec3(0);
  // Beside the line to the cat, by up to 1.2 m, closing in to the cat itself at the end.
  return glm::vec3(-to.z, 0, to.x) / d * (static_cast<float>(flank_) * std::min(1.2f, 0.3f * d));
}

void Dog::SetMoving(bool moving) {
  moving_ = moving;
  if (lc::Animator* a = anima.Get()) a->SetBool("Move", moving);
  if (lc::GameObject* mark = AlertMark.Get())
    if (mark->activeSelf() != moving) mark->SetActive(moving);
}

bool Dog::CanBite() const { return !ji.Get() && dispelTimer <= 0; }

// Barking ----------------------------------------------------------------------------------------

lc::Task Dog::Bark() {
  silenced_ = false;
  isBarking = true;
  // A loop asleep in its wait when barking stops and starts again must not bark beside the new.
  const int loop = ++barkLoop_;
  lc::CancellationToken token = cts.Token();
  while (isActive && isBarking && loop == barkLoop_) {
    if (AudioBoy* boy = SceneSounds::Sound(barkPlay_, false, true)) {
      AB = boy;
      boy->Set3DPosition(&gameObject(), transform().position());
      boy->Play();
    }
    co_await lc::Delay(lc::Random::Range(3000, 5000), token);
  }
}

void Dog::stopBarking() {
  isBarking = false;
  silenced_ = true;
  StopBarkPlayer();
}

AudioBoy* Dog::OwnBark() const {
  AudioBoy* boy = AB.Get();
  if (!boy || boy->IsDestroying() || boy->gameObject().IsDestroying()) return nullptr;
  // A bark that ended went back to the pools (under the manager), perhaps to play for another.
  const lc::GameObject& o = boy->gameObject();
  return o.activeSelf() && o.parent() == &gameObject() ? boy : nullptr;
}

void Dog::StopBarkPlayer() {
  if (AudioBoy* boy = OwnBark()) {
    boy->Stop();
    boy->RecyleSelf();
  }
  AB = nullptr;
}

// Hiss and chicken -------------------------------------------------------------------------------

void Dog::GetDispel() {
  stopBarking();
  Mission(MissionType::震慑大狗);
  if (dispelTimer > 0) {
    dispelTimer = 1.5f;
    return;
  }
  DispelTask(2);
}

lc::Task Dog::DispelTask(float time) {
  const int life = life_;
  dispelTimer = time;
  if (lc::GameObject* ps = dispelPs.Get()) ps->SetActive(true);
  while (isActive && life == life_ && dispelTimer > 0) {
    dispelTimer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  if (life != life_) co_return;  // a new life has set its own effect
  if (lc::GameObject* ps = dispelPs.Get()) ps->SetActive(false);
  dispelTimer = 0;
  if (CanBite()) RefreshBite();
}

void Dog::CatachJi(CatControl& cat) {
  ji = cat.Ji;
  cat.Ji = nullptr;
  if (::Ji* chicken = ji.Get())
    if (lc::Transform* mouth = MousePos.Get()) chicken->DeadByBite(*mouth);
  stopBarking();
  SceneSounds::OneShot(kTear);
  EatJi(3);
}

lc::Task Dog::EatJi(float time) {
  lc::CancellationToken token = cts.Token();
  float timer = time;
  while (isActive) {
    if (timer <= 0) {
      if (::Ji* chicken = ji.Get()) chicken->Berecyle();
      ji = nullptr;
      Bark();
      if (CanBite()) RefreshBite();
      co_return;
    }
    timer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame(token);
  }
}

void Dog::CatchCat(CatControl&) {
  stopBarking();
  if (lc::Animator* a = anima.Get()) a->SetTrigger("Idle");
  if (lc::NavMeshAgent* agent = nav.Get()) agent->Stop();
  SetMoving(false);
  holding_ = true;
  isActive = false;
}

// Deaths -----------------------------------------------------------------------------------------

void Dog::OnTriggerEnter(lc::Collider& other) {
  if (!isActive) return;
  const lc::GameObject& o = other.gameObject();
  if (o.CompareTag("CarKnock"))
    DeadByCar();
  else if (o.CompareTag("ShockArea"))
    DeadByElectricShock();
}

void Dog::DeadByCar() {
  Mission(MissionType::狗被车撞);
  SceneSounds::CarKnockSound(transform().position());
  Laugh();
  PlaceSound(kCarDeath);
  Dead(1.5f);
}

void Dog::DeadByElectricShock() {
  Laugh();
  Effect("电击特效");
  PlaceSound(kShockDeath);
  Dead(1.5f);
}

void Dog::DeadNormal() {
  Laugh();
  PlaceSound(kNormalDeath);
  Dead(1.5f);
}

void Dog::DeadByBoom() {
  if (exploding_) return;  // two cat trees at once still blow a dog up only once
  Laugh();
  exploding_ = true;
  Boom();
}

lc::Task Dog::Boom() {
  co_await lc::Delay(lc::Random::Range(100, 250));
  exploding_ = false;
  if (pooled_) co_return;  // already given back (its lane went meanwhile): nothing left to blow up
  Effect("狗狗爆炸");
  SceneSounds::OneShot(kBoom);
  Dead(0);
}

void Dog::Dead(float delayRecyle) {
  if (pooled_) return;  // a dog in its pool has no life to end and must not be given back twice
  if (::Ji* chicken = GetComponentInChildren<::Ji>(false)) chicken->Berecyle();
  ji = nullptr;
  if (lc::Animator* a = anima.Get()) a->SetTrigger("Dead");
  SetMoving(false);
  StopBarkPlayer();
  isBarking = false;
  if (lc::NavMeshAgent* agent = nav.Get()) agent->Stop();
  if (lc::GameObject* ps = dispelPs.Get()) ps->SetActive(false);  // no stars over a dead dog
  isActive = false;
  cts.Cancel();
  ++life_;
  if (delayRecyle > 0)
    DeadDelay(delayRecyle);
  else
    GiveBack();
}

lc::Task Dog::DeadDelay(float time) {
  const int life = life_;
  while (time > 0) {
    time -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  // Given back meanwhile (its lane was recycled), and perhaps hunting again: not ours to end.
  if (life == life_) GiveBack();
}

void Dog::GiveBack() {
  pooled_ = true;
  gameObject().SetActive(false);
  if (RunStream* run = RunStream::Current()) run->DogLeaves(*this);
  if (!poolName.empty()) gameObject().SetName(poolName);
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

void Dog::PlaceSound(const std::vector<std::string>& clips) const {
  if (AudioBoy* boy = SceneSounds::Sound(clips, false, true)) {
    boy->Set3DPosition(nullptr, transform().position());
    boy->Play();
  }
}

void Dog::Effect(const char* name) const {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* effect = res ? res->GetObjByName(name) : nullptr;
  if (!effect) return;
  effect->transform().SetPosition(transform().position());
  effect->SetActive(true);
}

const char* Dog::State() const {
  if (pooled_ || !gameObject().activeSelf()) return "pooled";
  if (holding_) return "holding";
  if (!isActive) return "dead";
  if (exploding_) return "exploding";
  if (ji.Get()) return "eating";
  if (dispelTimer > 0) return "repelled";
  return moving_ ? "chasing" : "hunting";
}

void Dog::OnDestroy() {
  isBarking = false;
  isActive = false;
  cts.Cancel();
  // When everything goes at once (the pools being cleared) the player goes too: leave it.
  if (OwnBark()) StopBarkPlayer();
  AB = nullptr;
}

LC_REGISTER_COMPONENT(Dog, "Dog",
                      .Field("MousePos", &Dog::MousePos)
                          .Field("MoveSpeed", &Dog::MoveSpeed)
                          .Field("AlertRange", &Dog::AlertRange)
                          .Field("dispelPs", &Dog::dispelPs)
                          .Field("AlertMark", &Dog::AlertMark));

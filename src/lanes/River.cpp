/*
 * Runs a river lane from activation to recycling and reports what is on it. Active joins the banks
 * with a river laid just before, draws current and layout, then either places stones and turtles
 * at once or starts a task that keeps sending wood or animals. Those tasks loop on isActive and
 * wait on a token from cts, so Reycle cancels them before handing back what they made. Stones
 * leave matching entries in ItemPos and itemFoot_, which CreateItemOnGround uses up, so it has to
 * run after Active. Describe reads the live objects afresh at each call and sorts their colliders
 * into footholds, biters and deadly volumes.
 */
#include "lanes/River.h"

#include <algorithm>
#include <cstdio>

#include "lanes/Alligator.h"
#include "lanes/Car.h"
#include "lanes/GuiGui.h"
#include "lanes/LaneDescription.h"
#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "resources/ResControl.h"
#include "roles/LaneItem.h"
#include "roles/RunStream.h"

namespace {
// Null when there is no current run, so callers bring their own fallback: wood speed 3, hippo rate
// 0.
const DifficultInfo* Tier() {
  RunStream* run = RunStream::Current();
  return run ? run->TierInForce() : nullptr;
}

std::string Fixed(float v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
  return buf;
}

// Footholds (wood, animals, stones and turtles) only help: a cat can always swim, for as long as
// its power lasts. Open water next to open water must be swum in one go: the stretch up to this
// lane is judged here, the whole of it at its last lane.
FairnessVerdict JudgeRiver(const LaneDescription& lane, std::span<const LaneDescription> before,
                           const FairnessCat& cat) {
  // The walk goes back from the nearest lane and stops at the first that is not open water. A lane
  // with footholds is judged on its own width alone.
  float swim = lane.width;
  if (lane.water.open)
    for (auto at = before.rbegin(); at != before.rend() && at->water.present && at->water.open;
         ++at)
      swim += at->width;
  // The cat's depth is added to the water's width. With the default cat, two open rivers of 3 m
  // give (6 + 0.9) / 4.5 = 1.53 s, a slack of 6.47 s.
  const float seconds = (swim + cat.depth) / cat.walkSpeed;
  FairnessVerdict v;
  v.slack = cat.swimSeconds - seconds;
  v.why = Fixed(swim, 0) + " m to swim take " + Fixed(seconds, 2) + " s; power lasts " +
          Fixed(cat.swimSeconds, 2) + " s in water";
  return v;
}

// How long a turtle's shell bears weight yet, by its state: it rests, shakes once stepped on,
// then sinks (the shell holds for the first 0.3 s of that). Negative: it is down.
float ShellHolds(const lc::Animator& turtle) {
  const lc::AnimatorStateInfo s = turtle.GetCurrentAnimatorStateInfo(0);
  constexpr float kSinkHolds = 0.3f;
  // Seconds left in the current state, held at 0 once normalizedTime passes 1. A 1 s Shake at 0.4
  // has 0.6 s left and so holds for 0.9 s; a 1 s Sink at 0.2 holds for 0.1 s more.
  const float left = std::max(0.0f, 1 - s.normalizedTime) * s.length;
  if (s.IsName("Idle")) return left + kSinkHolds;
  if (s.IsName("Shake")) return left + kSinkHolds;
  if (s.IsName("Sink")) return std::max(0.0f, kSinkHolds - s.normalizedTime * s.length);
  return -1;
}
}  // namespace

River::River() : woodList{"Wood3", "Wood5", "Wood8"} {}

void River::Awake() {
  // Room for a river's worth of wood and animals, so their coming and going never grows these.
  animalScratch_.reserve(32);
  woodScratch_.reserve(32);
  cellScratch_.reserve(8);
  itemScratch_.reserve(8);
  stoneList.reserve(8);
  ItemPos.reserve(8);
  itemFoot_.reserve(8);
  gameObject().ReserveChildren(gameObject().children().size() + 40);
  ItemGenerationInfoList = {
      {ItemType::猫罐头, 0.06f, 1},
      {ItemType::蜂蜜水, 0.03f, 1},
      {ItemType::灵感菇, 0.01f, 1},
      {ItemType::金币, 0.25f, 1},
  };
}

void River::Active() {
  // The lane laid just before this one; a swimmer crosses from one river into the next
  // without climbing out in between.
  RunStream* run = RunStream::Current();
  River* before = run ? dynamic_cast<River*>(run->LastLaidLane()) : nullptr;
  // The edges are compared exactly: a river at z 12 with Width 3 joins one at z 15, while the
  // slightest gap leaves the banks of both switched on.
  const bool joined = before && before->isActive &&
                      before->transform().position().z + static_cast<float>(before->Width) ==
                          transform().position().z;
  if (lc::GameObject* lip = BankNear.Get()) lip->SetActive(!joined);
  // A pooled river may have had its far lip switched off by a neighbour in an earlier life, so
  // each activation turns it on again.
  if (lc::GameObject* lip = BankFar.Get()) lip->SetActive(true);
  if (joined)
    if (lc::GameObject* lip = before->BankFar.Get()) lip->SetActive(false);
  // Set before the watch and the layout's task start, because their loops run only while it is
  // true.
  isActive = true;
  DisappearControl();
  // Reycle cancelled the previous source, so a new life needs a fresh one before the switch below
  // starts a task that takes its token.
  cts = lc::CancellationTokenSource();
  ItemPos.clear();
  itemFoot_.clear();
  const DifficultInfo* tier = Tier();
  woodSpeed = tier ? tier->WoodSpeed.GetRandom() : 3;
  // The upper bound is excluded, so the draw gives -1, 0, 1 or 2.
  Type = lc::Random::Range(-1, 3);
  leftOrRight = lc::Random::Range(0, 2) == 1;
  Direct = leftOrRight ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
  // The ripples drift the way of the current, so a player can read it off the water.
  if (lc::Animator* water = GetComponent<lc::Animator>()) water->SetBool("Right", leftOrRight);
  // Only layout 2 fills ItemPos, and it does so before Active returns. In the other layouts
  // CreateItemOnGround finds the list empty and lays nothing.
  switch (Type) {
    case 2:
      CreateStoneAndGuiGui();
      break;
    case 1:
      CreateAlligator();
      break;
    case 0:
      CreateFloatingWood();
      break;
    default:
      break;  // open water
  }
}

float River::WoodLength(const std::string& name) {
  if (name == "Wood5") return 5;
  if (name == "Wood8") return 8;
  return 3;
}

Car* River::GetWood(float& length) {
  const std::string& name =
      woodList[static_cast<size_t>(lc::Random::Range(0, static_cast<int>(woodList.size())))];
  length = WoodLength(name);
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* obj = res ? res->GetObjByName(name, &gameObject()) : nullptr;
  Car* car = obj ? obj->GetComponent<Car>() : nullptr;
  if (car) SetCarDirect(*car);
  return car;
}

void River::SetCarDirect(Car& car) {
  glm::vec3 p = transform().position();
  lc::Transform& t = car.transform();
  // Wood enters 50 m upstream of the lane's middle and faces downstream: with the current toward
  // +X it starts at x - 50. Describe relies on this facing for the sign of the wood's speed.
  float side = leftOrRight ? -50.0f : 50.0f;
  t.SetPosition({p.x + side, p.y + 0.4f, p.z + 1.5f});
  t.SetForward({leftOrRight ? 1.0f : -1.0f, 0, 0});
}

lc::Task River::CreateFloatingWood() {
  // The token belongs to this activation. The isActive test alone would not do: a lane reused
  // during a wait is active again, and the old loop would go on beside the new one.
  lc::CancellationToken token = cts.Token();
  while (isActive) {
    float length = 3;
    if (Car* wood = GetWood(length)) wood->Born(woodSpeed, 40);
    // The shortest wait grows with the speed and with the length of the wood just drawn: Wood5 at
    // 3 m/s waits between 450 and 6000 ms. It is also waited when no wood could be made, so a
    // failure does not spin the loop.
    float ms = lc::Random::Range(woodSpeed * 30 * length, 6000.0f);
    co_await lc::Delay(static_cast<int>(ms), token);
  }
}

lc::Task River::CreateAlligator() {
  lc::CancellationToken token = cts.Token();
  // Direction and speed are drawn once for the whole activation, so the animals are all sent the
  // same way at the same speed. The direction is independent of leftOrRight and may go against the
  // current.
  AlligatorDirect = lc::Random::Range(0, 2) == 1;
  AlligatorSpeed = lc::Random::Range(5.0f, 10.0f);
  ResControl* res = ResControl::instance.Get();
  while (isActive) {
    // Read again for each animal, so a change of tier shows in a river already running.
    const DifficultInfo* tier = Tier();
    float heMaRate = tier ? tier->HeMaRate : 0;
    const char* name = lc::Random::value() <= heMaRate ? "HeMa" : "Alligator";
    lc::GameObject* obj = res ? res->GetObjByName(name, &gameObject()) : nullptr;
    if (Alligator* animal = obj ? obj->GetComponent<Alligator>() : nullptr) {
      glm::vec3 p = transform().position();
      obj->transform().SetPosition({p.x + (AlligatorDirect ? -50.0f : 50.0f), p.y + 0.4f, p.z + 1.5f});
      animal->Born(AlligatorDirect, AlligatorSpeed);
    }
    co_await lc::Delay(lc::Random::Range(5000, 10000), token);
  }
}

void River::RandomPos(std::vector<int>& result, int min, int max, int count) {
  int appended = 0;
  // Values already in `result` count toward this limit, which ends the loop once the range is used
  // up; without it the redrawing of taken values would never stop.
  while (static_cast<int>(result.size()) < max - min) {
    int a = lc::Random::Range(min, max);
    bool taken = false;
    for (int v : result) taken = taken || v == a;
    if (taken) continue;
    result.push_back(a);
    if (++appended >= count) break;
  }
}

void River::CreateStoneAndGuiGui() {
  // Gives 3 or 4 footholds, as the upper bound is excluded.
  int count = lc::Random::Range(3, 5);
  cellScratch_.clear();
  RandomPos(cellScratch_, -15, 15, count);
  ResControl* res = ResControl::instance.Get();
  for (int k : cellScratch_) {
    const char* name = lc::Random::Range(0, 2) == 1 ? "GuiGui" : "RiverStone";
    lc::GameObject* obj = res ? res->GetObjByName(name, &gameObject()) : nullptr;
    if (!obj) continue;
    // Cells are 2 m wide: k = -15 lands at local x -29 and k = 14 at 29. Distinct cells thus keep
    // neighbours' centres at least 2 m apart.
    obj->transform().SetLocalPosition({2.0f * static_cast<float>(k) + 1, 0.5f, 1.5f});
    obj->SetActive(true);
    stoneList.emplace_back(obj);
    glm::vec3 w = obj->transform().position();
    ItemPos.emplace_back(w.x, 1.5f, w.z);
    // Must stay in step with ItemPos, index for index; a foothold that could not be made adds to
    // neither list.
    itemFoot_.emplace_back(obj);
  }
}

void River::CreateItemOnGround() {
  ResControl* res = ResControl::instance.Get();
  size_t index = 0;
  // Four rows give 14 passes, and every pass costs one, whether its row is skipped, filled or
  // failed.
  int tries = static_cast<int>(ItemGenerationInfoList.size()) + 10;
  while (!ItemPos.empty() && index < ItemGenerationInfoList.size() && tries-- > 0) {
    const ItemGenerationInfo& R = ItemGenerationInfoList[index];
    if (!R.IsCreate()) {
      ++index;
      continue;
    }
    int pick = lc::Random::Range(0, static_cast<int>(ItemPos.size()));
    glm::vec3 p = ItemPos[static_cast<size_t>(pick)];
    // The spot is used up before the pick-up is made, so a failure costs a spot too. The same
    // index is erased from itemFoot_ to keep the pairs matched.
    ItemPos.erase(ItemPos.begin() + pick);
    lc::GameObject* foot = itemFoot_[static_cast<size_t>(pick)].Get();
    itemFoot_.erase(itemFoot_.begin() + pick);
    lc::GameObject* obj = res ? res->GetObjByName(ItemTypeName(R.ItemType), &gameObject()) : nullptr;
    LaneItem* item = obj ? obj->GetComponent<LaneItem>() : nullptr;
    if (!item) {
      // The pools have logged the missing template; the same row is tried again.
      if (obj) res->Reycle(*obj);
      continue;
    }
    obj->transform().SetPosition({p.x, 2, p.z});
    item->Born(0);
    if (foot && foot->GetComponent<GuiGui>()) RideTurtle(*obj, *foot);
    ++index;
  }
}

void River::RideTurtle(lc::GameObject& item, lc::GameObject& turtle) {
  // A pick-up falling onto a turtle would drop through it while it is under water; instead it
  // lies on the shell, on the moving model, held there without gravity.
  lc::Transform* model = turtle.transform().Find("Model");
  lc::Transform* footObj = turtle.transform().Find("Foot");
  lc::BoxCollider* foot = footObj ? footObj->gameObject().GetComponent<lc::BoxCollider>() : nullptr;
  if (!model || !foot) return;
  // Height of the foot box's upper face: Foot at 0.2 with centre 0.1 and size 0.4 gives 0.5.
  // Foot's own scale is not counted, and the value is applied as a local height under Model.
  float top = footObj->localPosition().y + foot->center.y + foot->size.y / 2;
  item.transform().SetParent(model, false);
  item.transform().SetLocalPosition({0, top, 0});
  if (auto* body = item.GetComponent<lc::Rigidbody>()) {
    body->SetVelocity(glm::vec3(0));
    body->isKinematic = true;
  }
}

void River::Describe(LaneDescription& out) const {
  // Has to come first, because the base clears `out` before filling in the lane's range and
  // pick-ups.
  LineBase::Describe(out);
  out.kind = "River";
  out.judge = JudgeRiver;
  out.water.present = true;
  out.water.open = Type == -1;
  out.water.current = Direct.x;
  // The deadly reaches, the wood and the animals are this lane's own volumes, told by tag.
  volumeScratch_.clear();
  gameObject().GetComponentsInChildren<lc::Collider>(volumeScratch_);
  for (const lc::Collider* c : volumeScratch_) {
    LaneBox b;
    if (c->gameObject().CompareTag("RiverDeadArea") && BoxBounds(c, b)) out.deadly.push_back(b);
  }
  // Wood is listed in floatScratch_ so that volumeScratch_ can be refilled for each piece without
  // disturbing the outer loop. The animals below work the same way with swimmerScratch_.
  floatScratch_.clear();
  gameObject().GetComponentsInChildren<Car>(floatScratch_);
  for (const Car* wood : floatScratch_) {
    if (!wood->isActive || wood->Timer <= 0) continue;
    const float vx = wood->transform().forward().x * wood->Speed;
    volumeScratch_.clear();
    wood->gameObject().GetComponentsInChildren<lc::Collider>(volumeScratch_);
    for (const lc::Collider* c : volumeScratch_) {
      LaneMover m;
      if (!c->isTrigger && BoxBounds(c, m.box)) {
        m.vx = vx;
        out.footholds.push_back(m);
      }
    }
  }
  swimmerScratch_.clear();
  gameObject().GetComponentsInChildren<Alligator>(swimmerScratch_);
  for (const Alligator* animal : swimmerScratch_) {
    if (!animal->isActive) continue;
    const float vx = animal->direct.x * animal->Speed;
    volumeScratch_.clear();
    animal->gameObject().GetComponentsInChildren<lc::Collider>(volumeScratch_);
    // An animal's solid colliders bear the cat and go to footholds; its triggers are the biting
    // parts and go to biters.
    for (const lc::Collider* c : volumeScratch_) {
      LaneMover m;
      if (!BoxBounds(c, m.box)) continue;
      m.vx = vx;
      (c->isTrigger ? out.biters : out.footholds).push_back(m);
    }
  }
  for (const lc::Ref<lc::GameObject>& ref : stoneList) {
    const lc::GameObject* stone = ref.Get();
    if (!stone || !stone->activeInHierarchy()) continue;
    // Zero means no time limit, which is what a plain stone keeps.
    float holds = 0;
    if (const GuiGui* turtle = stone->GetComponent<GuiGui>()) {
      const lc::Animator* a = turtle->anima.Get();
      holds = a ? ShellHolds(*a) : -1;
      if (holds < 0) continue;
      // A sinking shell can reach exactly 0, which readers would take for no limit, so it is
      // raised to a millisecond.
      holds = std::max(holds, 1e-3f);
    }
    volumeScratch_.clear();
    stone->GetComponentsInChildren<lc::Collider>(volumeScratch_);
    for (const lc::Collider* c : volumeScratch_) {
      LaneMover m;
      if (c->isTrigger || !BoxBounds(c, m.box)) continue;
      m.start = holds;
      out.footholds.push_back(m);
    }
  }
  volumeScratch_.clear();
  floatScratch_.clear();
  swimmerScratch_.clear();
}

void River::Reycle() {
  // Cancelled first, so that no pending wait goes on to send wood or animals into a lane being
  // emptied.
  cts.Cancel();
  // Pick-ups resting on turtles go back before the turtles, which would take them along.
  for (auto& ref : stoneList) {
    lc::GameObject* stone = ref.Get();
    if (!stone) continue;
    itemScratch_.clear();
    stone->GetComponentsInChildren<LaneItem>(itemScratch_, false);
    for (LaneItem* item : itemScratch_) item->Berecyle();
  }
  itemScratch_.clear();
  animalScratch_.clear();
  // Animals and wood are gathered into a list before the first is recycled, so the loops do not
  // depend on the child tree staying unchanged.
  gameObject().GetComponentsInChildren<Alligator>(animalScratch_, false);
  for (Alligator* animal : animalScratch_) animal->BeRecyle();
  animalScratch_.clear();
  woodScratch_.clear();
  gameObject().GetComponentsInChildren<Car>(woodScratch_, false);
  for (Car* wood : woodScratch_) wood->BeRecyle();
  woodScratch_.clear();
  ResControl* res = ResControl::instance.Get();
  for (auto& ref : stoneList)
    if (lc::GameObject* stone = ref.Get(); stone && res) res->Reycle(*stone);
  // Dropped here because the stones now belong to the pool; a reference kept into the next life
  // would recycle them again.
  stoneList.clear();
  // Comes last: it recycles the remaining pick-ups, switches the lane off and returns it to its
  // own pool.
  LineBase::Reycle();
}

LC_REGISTER_COMPONENT(River, "River",
                      .Base("LineBase").Field("BankNear", &River::BankNear).Field("BankFar",
                                                                                  &River::BankFar));

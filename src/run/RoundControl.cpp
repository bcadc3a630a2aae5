/*
 * Drives a run through coroutines that resume once per frame and share this object's fields. Init
 * has to come first, since StartGame uses the cat it found; StartGame then raises isActive, lays
 * the opening lanes and starts the tasks, which loop on that flag. FreshDistance turns the cat's
 * position into new lanes, a score and a tier, and the dog task reads that tier together with the
 * area reported through CatEntersArea. Lanes and dogs leave their lists through LaneLeaves and
 * DogLeaves, so both lists shrink while the tasks run.
 */
#include "run/RoundControl.h"

#include <algorithm>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "lanes/CarBorn.h"
#include "lanes/GrassLine1.h"
#include "lanes/LineBase.h"
#include "lanes/RunArea.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/LaneItem.h"
#include "roles/RunCat.h"
#include "roles/RunDog.h"
#include "roles/RunInterface.h"
#include "roles/SceneSounds.h"
#include "run/Course.h"

lc::Ref<RoundControl> RoundControl::Instance;

namespace {
constexpr const char* kDefaultCatSkin = "Cat000";
const std::vector<std::string> kRoadSound{"??????????"};  // kept: played on every road block
}  // namespace

// mapTypeList and mapWeight are paired by index, so an entry added to one needs its partner in the
// other. The weights need not add up to a round number: they total 47.2 here, which gives
// "CarLine" 15 / 47.2, about 32%, and "Ground" about 5%.
RoundControl::RoundControl()
    : Easy(MakeEasyDifficult()),
      Middle(MakeMiddleDifficult()),
      Hard(MakeHardDifficult()),
      NightMare(MakeNightMareDifficult()),
      ISeeYou(MakeISeeYouDifficult()),
      mapTypeList{"CarLine", "Grass", "TrainRoad", "River", "Ground"},
      mapWeight{15, 8, 10, 12, 2.2f},
      roundMapList{"Map_ConstructionSite", "Map_Harbor", "Map_Hospital",
                   "Map_MoviePark",        "Map_Park",   "Map_ParkingLot",
                   "Map_PowerStation",     "Map_Show",   "Map_SmallPark"} {}

// Returns a reference to a static string, so a caller may keep it while GrassNum changes.
const std::string& RoundControl::GrassName() const {
  static const std::string kOdd = "GrassLine02", kEven = "GrassLine01";
  return GrassNum % 2 != 0 ? kOdd : kEven;
}

void RoundControl::Init() {
  // An instance that is already set stays in place. The assignment comes before the manager check,
  // so it holds even when Init gives up below.
  if (!Instance) Instance = this;
  ResControl* res = ResControl::instance.Get();
  InfoMgr* info = InfoMgr::instance.Get();
  if (!res || !info) {
    lc::Log::Error("RoundControl.Init: no resource manager or player data");
    return;
  }
  lc::GameObject* cat = res->GetCatObjectById(info->GetCurrentSCatkinID(), &gameObject());
  // The default skin is not tried a second time when it was the one that failed.
  if (!cat && info->GetCurrentSCatkinID() != kDefaultCatSkin) {
    // A skin this build does not know (an old or edited save) must not leave a run without a
    // cat: the default skin stands in, and the record follows so the shop shows the same.
    lc::Log::Error("猫咪型号无效，改用 " + std::string(kDefaultCatSkin));
    if (info->SaveInfo) info->SaveInfo->SelectCatSkin(kDefaultCatSkin);
    cat = res->GetCatObjectById(kDefaultCatSkin, &gameObject());
  }
  // Cat may end up null. StartGame tolerates that, but FreshDistance then ends at its first check
  // and the stream stays at the opening lanes.
  Cat = cat ? cat->GetComponent<RunCat>() : nullptr;
}

void RoundControl::StartGame() {
  lc::Log::Info("StartGame");
  // Must be set before the tasks are started at the end: their loops test it first and would end
  // at once.
  isActive = true;
  lines.clear();
  lines.reserve(64);  // a busy stream holds about 35; no growth in the middle of a run
  // Dogs spawn only while the list is shorter than the tier's limit.
  int maxDogs = 0;
  for (const DifficultInfo* tier : {&Easy, &Middle, &Hard, &NightMare, &ISeeYou})
    maxDogs = std::max(maxDogs, tier->MaxDog);
  DogList.reserve(static_cast<size_t>(maxDogs));
  if (lc::GameObject* road = RoadContent.Get())
    road->ReserveChildren(road->children().size() + 2 * static_cast<size_t>(maxDogs));  // dogs
  CarLineAB = nullptr;
  // Picks a tier before any lane is laid, so TierInForce already has an answer while the opening
  // lanes are set up.
  FreshDifficultInfo();
  currentArea = nullptr;
  if (RunCat* cat = Cat.Get()) {
    cat->gameObject().SetActive(true);
    cat->transform().SetPosition({0, 2, 5});
  }
  if (RunInterface* ui = RunInterface::Current()) ui->HideMenu();
  if (RunCat* cat = Cat.Get()) cat->Born();

  // The opening grass is the course's first block.
  for (Course::Block opening; int i : {0, 1, 2, 3, 4, 5}) {
    // The parity of GrassNum alternates the two templates: from 0 the six lanes run 01, 02, 01,
    // 02, 01, 02. The count goes up even if a lane could not be made.
    LineBase* line = CreateLine(GrassName(), false);
    if (auto* grass = dynamic_cast<GrassLine1*>(line)) grass->RemoveStoneAndTrees();
    if (i == 0 && line) {
      ResControl* res = ResControl::instance.Get();
      lc::GameObject* obj =
          res ? res->GetObjByName(ItemTypeName(ItemType::灵感菇), &line->gameObject()) : nullptr;
      if (obj) {
        obj->transform().SetPosition(line->transform().position());
        if (auto* item = obj->GetComponent<LaneItem>()) item->Born(0);
      }
    }
    GrassNum += 1;
  }

  // With currentArea still null this task only idles; dogs start once the cat has entered an area.
  CreateDogTask();
  FreshDistance();
  if (InfoMgr* info = InfoMgr::instance.Get())
    info->AddMissionProcess(MissionType::开始一把新游戏, 1);
}

LineBase* RoundControl::CreateLine(const std::string& map, bool withItem) {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* obj = res ? res->GetObjByName(map, &gameObject()) : nullptr;
  LineBase* line = obj ? obj->GetComponent<LineBase>() : nullptr;
  if (!line) {
    // The pools have logged a missing template; a template without a lane is logged here.
    // Nothing is laid, and the stream goes on from where it was.
    if (obj) {
      lc::Log::Error("不是车道模板：" + map);
      // The object was already taken from the pool, so it has to be handed back before giving up.
      res->Reycle(*obj);
    }
    return nullptr;
  }
  // The lane is placed before it is activated, so its activation and its items already see the
  // final position.
  obj->transform().SetPosition({0, 0, CurrentBoradDistance});
  obj->SetActive(true);
  line->Active();
  if (withItem) line->CreateItemOnGround();
  // A lane's position is its near edge, so the next one starts where this one ends: at -16, a lane
  // of width 2 moves the edge to -14.
  CurrentBoradDistance += static_cast<float>(line->Width);
  lines.emplace_back(line);
  return line;
}

void RoundControl::RemoveLineFromList(LineBase* line) {
  auto it = std::find(lines.begin(), lines.end(), lc::Ref<LineBase>(line));
  if (it != lines.end()) lines.erase(it);
}

// Draws by running sum: with the default weights a draw of 20 passes 15 ("CarLine") and stops at
// 23 ("Grass"). The final return covers empty lists and a sum that rounding leaves just below the
// draw.
std::string RoundControl::GetMapName() {
  float total = 0;
  for (float w : mapWeight) total += w;
  float r = lc::Random::Range(0.0f, total);
  float sum = 0;
  for (size_t i = 0; i < mapWeight.size() && i < mapTypeList.size(); ++i) {
    sum += mapWeight[i];
    if (r <= sum) return mapTypeList[i];
  }
  return "Grass";
}

// The name is fetched before GrassNum moves on and still means the lane being laid. lastmap
// receives the template's name, not "Grass", so a single grass lane is enough to let a road or
// railway be laid again.
void RoundControl::LayGrass() {
  const std::string& name = GrassName();
  GrassNum += 1;
  CreateLine(name, true);
  lastmap = name;
}

void RoundControl::AddMap() {
  // Lives until the function returns, so it spans all lanes laid by this call.
  const Course::Block block;
  std::string k = GetMapName();
  if (k == "Grass") {
    // The integer Range leaves out its upper bound, hence the + 1: 1 to 5 lanes by default.
    int n = lc::Random::Range(minGrassLineWidth, maxGrassLineWidth + 1);
    for (int i = 0; i < n; ++i) LayGrass();
  } else if (k == "CarLine") {
    // Two road blocks in a row would put car lanes side by side without a divider, so one grass
    // lane takes the place of the second.
    if (lastmap == "CarLine") {
      LayGrass();
    } else {
      // n car lanes get n - 1 dividers between them: n = 4 lays 7 lanes in all.
      int n = lc::Random::Range(minCarLineWidth, maxCarlineWidth + 1);
      for (int i = 1; i <= n; ++i) {
        CreateLine("CarLine", true);
        if (i < n) CreateLine("CarRoadBorad", true);
      }
      lastmap = "CarLine";
    }
  } else if (k == "TrainRoad") {
    if (lastmap == "TrainRoad") {
      LayGrass();
    } else {
      int n = lc::Random::Range(minTrainLineWidth, maxTrainLineWidth + 1);
      for (int i = 0; i < n; ++i) CreateLine("TrainRoad", true);
      lastmap = "TrainRoad";
    }
  } else if (k == "Ground") {
    // Areas framed by roads: road triple, area, road triple, area, ..., area.
    if (lastmap == "CarLine") CreateLine("CarRoadBorad", true);
    int n = lc::Random::Range(minGroundWidth, maxGroundWidth + 1);
    auto roadTriple = [this] {
      CreateLine("CarLine", true);
      CreateLine("CarRoadBorad", true);
      CreateLine("CarLine", true);
    };
    // Each area but the last is followed by another triple: n = 2 gives triple, area, triple,
    // area, which is 8 lanes.
    roadTriple();
    for (int i = 1; i <= n; ++i) {
      CreateLine(roundMapList[static_cast<size_t>(
                     lc::Random::Range(0, static_cast<int>(roundMapList.size())))],
                 true);
      if (i < n) roadTriple();
    }
    lastmap = "Ground";
  } else if (k == "River") {
    // The upper bound is never drawn: a river block has 2 to 5 lanes.
    int n = lc::Random::Range(minRiverLineWidth, maxRiverLineWidth);
    for (int i = 0; i < n; ++i) CreateLine("River", true);
    lastmap = "River";
  }
}

lc::Task RoundControl::FreshDistance() {
  while (isActive) {
    RunCat* cat = Cat.Get();
    // The cat's death ends this task for good, while the dog and cat-tree tasks go on until
    // isActive falls.
    if (!cat || !cat->isAlive) co_return;
    glm::vec3 catPos = cat->transform().position();
    PlayerForwardDistance = catPos.z + static_cast<float>(PrePosNum);
    if (lc::GameObject* cube = TestCube.Get()) cube->transform().SetPosition(catPos);
    // At most one block is laid per frame, so a large gap fills over several frames. If nothing
    // could be laid, the edge has not moved and the next frame tries again.
    if (PlayerForwardDistance > CurrentBoradDistance) AddMap();
    // The score only rises, so walking back costs nothing. StartGame places the cat at z 5, which
    // makes the starting score 0.
    if (catPos.z - 5 > playScore) playScore = catPos.z - 5;
    if (RunInterface* ui = RunInterface::Current()) ui->FreshScore(playScore);
    FreshDifficultInfo();
    // CarLineAB doubles as the "sound is on" state, so play and stop happen only on a change. If
    // no player could be made it stays null and the next frame tries again.
    bool road = HasRoadLane();
    if (road && !CarLineAB)
      PlayCarlineBGM();
    else if (!road && CarLineAB)
      StopCarLineBGM();
    co_await lc::NextFrame();
  }
}

// Looks at every live lane, including those behind the cat or still far ahead. A reference that
// has gone null fails the cast and is passed over.
bool RoundControl::HasRoadLane() const {
  for (const auto& line : lines)
    if (dynamic_cast<CarBorn*>(line.Get())) return true;
  return false;
}

// Each limit belongs to the higher tier: 299.9 is Easy, 300 is Middle, 2800 is ISeeYou. The tier
// is set even when there is no interface to show it.
void RoundControl::FreshDifficultInfo() {
  if (playScore < 300)
    CurrentDifficult = &Easy;
  else if (playScore < 900)
    CurrentDifficult = &Middle;
  else if (playScore < 1800)
    CurrentDifficult = &Hard;
  else if (playScore < 2800)
    CurrentDifficult = &NightMare;
  else
    CurrentDifficult = &ISeeYou;
  RunInterface* ui = RunInterface::Current();
  ResControl* res = ResControl::instance.Get();
  if (ui && res)
    ui->FreshDifficultInfoText(res->GetStringByLabel(CurrentDifficult->Title),
                               CurrentDifficult->TitleColor);
}

// Dogs -------------------------------------------------------------------------------------------

namespace {
const std::string kFirstDogSkin = "Dog001";
}  // namespace

// Entering another area, or leaving one, restarts the full delay. A repeated report of the same
// area leaves the countdown alone, so it cannot hold back the next dog.
void RoundControl::SetCurrentArea(RunArea* area) {
  if (area != currentArea.Get() || !area)
    createDogDelayTimer = CurrentDifficult ? CurrentDifficult->DogCreateDelay : 0;
  currentArea = area;
}

lc::Task RoundControl::CreateDogTask() {
  while (isActive) {
    RunArea* area = currentArea.Get();
    if (area && CurrentDifficult) {
      bool room = static_cast<int>(DogList.size()) < CurrentDifficult->MaxDog;
      if (room && createDogDelayTimer <= 0) {
        if (lc::Transform* spot = area->DogCreatePos.Get()) CreateDog(spot->position());
        createDogDelayTimer = CurrentDifficult->DogCreateDelay;
      }
      // The size is read again because CreateDog may just have filled the list. At the limit the
      // countdown stands still, so after a dog leaves, the remaining delay still has to pass.
      if (static_cast<int>(DogList.size()) < CurrentDifficult->MaxDog)
        createDogDelayTimer -= lc::Time::Get().deltaTime;
    }
    co_await lc::NextFrame();
  }
}

void RoundControl::CreateDog(const glm::vec3& pos) {
  RunDog* d = GetDog();
  if (!d) return;
  // The reset comes before the placement, so it cannot overwrite pos.
  d->ResetTrasnform();
  d->transform().SetPosition(pos);
  d->Active();
}

// Prefers a listed dog that is inactive along with its object, which leaves DogList at its size.
// Otherwise it takes a new one from the pools, and returns null if that fails.
RunDog* RoundControl::GetDog() {
  for (auto& ref : DogList)
    if (RunDog* dog = ref.Get(); dog && !dog->IsActive() && !dog->gameObject().activeSelf())
      return dog;
  ResControl* res = ResControl::instance.Get();
  InfoMgr* info = InfoMgr::instance.Get();
  if (!res || !info) return nullptr;
  lc::GameObject* obj = res->GetObjByName(info->GetCurrentDogSkinID(), RoadContent.Get());
  // A save naming a skin that no longer exists still gets dogs: those of the first skin.
  if (!obj) obj = res->GetObjByName(kFirstDogSkin, RoadContent.Get());
  RunDog* dog = obj ? obj->GetComponent<RunDog>() : nullptr;
  if (!dog) return nullptr;
  // Must be saved before SetName replaces the name the object came with.
  dog->poolName = obj->name();
  obj->SetName("Dog" + std::to_string(num));
  num += 1;
  DogList.emplace_back(dog);
  return dog;
}

RunStream* RunStream::Current() { return RoundControl::Instance.Get(); }

const DifficultInfo* TierInForce() {
  const RunStream* run = RunStream::Current();
  return run ? run->TierInForce() : nullptr;
}

RunCat* RoundControl::TheCat() const { return Cat.Get(); }

lc::Component* RoundControl::LastLaidLane() const {
  return lines.empty() ? nullptr : lines.back().Get();
}

lc::Component* RoundControl::LaneAt(size_t i) const {
  return i < lines.size() ? lines[i].Get() : nullptr;
}

// A volume with no RunArea above it yields null, which counts as being in no area.
void RoundControl::CatEntersArea(const lc::GameObject& volume) {
  SetCurrentArea(volume.GetComponentInParent<RunArea>());
}

void RoundControl::LaneLeaves(lc::Component& lane) {
  RemoveLineFromList(dynamic_cast<LineBase*>(&lane));
}

// A dog that is not listed gets DogList.size(), one past the last place. The const_cast only
// serves to build a reference for the comparison.
size_t RoundControl::DogPlace(const RunDog& dog) const {
  const auto it =
      std::find(DogList.begin(), DogList.end(), lc::Ref<RunDog>(const_cast<RunDog*>(&dog)));
  return static_cast<size_t>(it - DogList.begin());
}

// The first blast is immediate and uses the caller's distance; the timed ones that follow use the
// fixed range in MaoPaJiaTask.
void RoundControl::CatTree(const glm::vec3& pos, float distance, float seconds) {
  BoomAllDog(distance, pos);
  CreateMaoPaJiaPs(pos);
  StartMaoPaJiaTimer(seconds, pos);
}

void RoundControl::RemoveDogFromList(RunDog* dog) {
  auto it = std::find(DogList.begin(), DogList.end(), lc::Ref<RunDog>(dog));
  if (it != DogList.end()) DogList.erase(it);
}

void RoundControl::BoomAllDog(float distance, const glm::vec3& pos) {
  for (size_t i = 0; i < DogList.size(); ++i) {
    RunDog* dog = DogList[i].Get();
    if (dog && dog->IsActive() && glm::distance(dog->transform().position(), pos) < distance)
      dog->DeadByBoom();
  }
}

void RoundControl::CreateMaoPaJiaPs(const glm::vec3& pos) { MaoPaJiaTask(pos); }

// pos is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
lc::Task RoundControl::MaoPaJiaTask(glm::vec3 pos) {
  ResControl* res = ResControl::instance.Get();
  lc::Ref<lc::GameObject> effect = res ? res->GetObjByName("MaoPaJiaPs") : nullptr;
  if (lc::GameObject* e = effect.Get()) {
    e->transform().SetPosition(pos);
    e->SetActive(true);
  }
  float t = 10;
  while (isActive && t > 0) {
    t -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  // The effect and the resource manager are both looked up again, as either may have gone during
  // the wait.
  if (lc::GameObject* e = effect.Get())
    if (ResControl* r = ResControl::instance.Get()) r->Reycle(*e);
}

void RoundControl::StartMaoPaJiaTimer(float timer, const glm::vec3& pos) {
  // A running event is extended to the longer time, not the sum: with 3 s left, a new 5 s gives 5
  // and a new 2 s leaves 3. The blasts stay at the first event's position.
  if (MaoPaJiaTimer > 0) {
    MaoPaJiaTimer = std::max(timer, MaoPaJiaTimer);
    return;
  }
  MaoPaJiaTask(timer, pos);
}

lc::Task RoundControl::MaoPaJiaTask(float timer, glm::vec3 pos) {
  MaoPaJiaTimer = timer;
  float b = 0;
  while (isActive && MaoPaJiaTimer > 0) {
    float dt = lc::Time::Get().deltaTime;
    MaoPaJiaTimer -= dt;
    b += dt;
    // The excess over the interval is dropped, so blasts fall on whole frames: with 0.2 s frames
    // and a 0.5 s interval, one comes every 0.6 s.
    if (b >= boomInterval) {
      BoomAllDog(40, pos);
      b = 0;
    }
    co_await lc::NextFrame();
  }
}

// Road sound -------------------------------------------------------------------------------------

void RoundControl::PlayCarlineBGM() {
  AudioBoy* boy = SceneSounds::Sound(kRoadSound, true, true);
  CarLineAB = boy;
  if (!boy) return;
  boy->Set3DPosition(nullptr, transform().position());
  boy->Play();
}

void RoundControl::StopCarLineBGM() {
  // Stopped before the reference is dropped, since nothing else here holds the player.
  if (AudioBoy* boy = CarLineAB.Get()) boy->Stop();
  CarLineAB = nullptr;
}

// The task loops test this flag, so clearing it is what lets them finish, including the return of
// the effect to its pool.
void RoundControl::OnDestroy() { isActive = false; }

// Values given by the scene replace the header's defaults, such as 40 for PrePosNum and -16 for
// CurrentBoradDistance.
LC_REGISTER_COMPONENT(RoundControl, "RoundControl",
                      .Field("TestCube", &RoundControl::TestCube)
                          .Field("RoadContent", &RoundControl::RoadContent)
                          .Field("PrePosNum", &RoundControl::PrePosNum)
                          .Field("CurrentBoradDistance", &RoundControl::CurrentBoradDistance));

/*
 * Keeps the player's record and daily missions in memory and on disk as one persistent instance.
 * Init loads the controls, then the save, and falls back to a new record when there is none to
 * use; after an existing save is loaded, a repeating task checks for a new mission day. Money,
 * scores and claimed rewards change the record first and reach the files through Save, which
 * writes the save and then the missions. Between HoldRecord and ReleaseRecord nothing is written,
 * and the release puts the earlier state back.
 */
#include "data/InfoMgr.h"

#include "data/BindingsFile.h"
#include "platform/app/Application.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

lc::Ref<InfoMgr> InfoMgr::instance;

std::string InfoMgr::SavePath() {
  return lc::Files::Join(lc::Files::PersistentDataPath(), kSaveFileName);
}

std::string InfoMgr::MissionsPath() {
  return lc::Files::Join(lc::Files::PersistentDataPath(), DailyMissionRecord::kFileName);
}

void InfoMgr::Init() {
  // A second instance, such as one from a scene loaded again, removes itself before it loads
  // anything, so the record in use is not replaced.
  if (instance && instance.Get() != this) {
    lc::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject().DontDestroyOnLoad();
  Load();
}

void InfoMgr::Load() {
  BindingsFile::Load();  // the controls have a file of their own beside the save
  const std::string path = SavePath();
  std::optional<::SaveInfo> record;
  if (lc::Files::Exists(path)) {
    std::string text, error;
    ::SaveInfo parsed;
    if (!lc::Files::ReadAllText(path, text, error, kMaxSaveBytes)) {
      lc::Log::Error("存档加载错误:" + error);  // names the file already
      // Remembered until the next Save, which moves the unreadable file aside instead of writing
      // over it.
      damagedSave_ = true;
    } else if (!::SaveInfo::FromJson(text, parsed, error, path)) {
      lc::Log::Error("存档加载错误:" + path + ": " + error);
      damagedSave_ = true;
    } else {
      record = std::move(parsed);
    }
  } else {
    lc::Log::Info("无本地存档");
  }
  if (record) {
    lc::Log::Info("读取到存档");
    SaveInfo = std::move(record);
    // Needs SaveInfo in place, since it stamps the login time into it.
    SaveTimeAndCheckDailyFresh();
    FreshLoginTime();
  } else {
    lc::Log::Info("未读取到存档");
    SaveInfo = ::SaveInfo::NewRecord();
    // A first start speaks the system's language where the game has it.
    SaveInfo->language =
        LanguageFromPreferred(lc::Application::PreferredLanguages(), SaveInfo->language);
    FreshDailyMission();
    // Set by hand because this branch skips the day check; left empty, the missions would be saved
    // without their day and not be recognised on the next start.
    missionDay_ = MissionDay(lc::Clock::Now());
  }
}

bool InfoMgr::Save(std::string& error) {
  // Reports success although nothing is written, so callers carry on as usual while the record is
  // held.
  if (held_) return true;
  const std::string path = SavePath();
  // The file we could not read may still hold the player's data: keep it beside the new one,
  // under a name no earlier kept file uses.
  if (damagedSave_ && lc::Files::Exists(path)) {
    std::string kept = path + kCorruptSuffix;
    for (int n = 1; lc::Files::Exists(kept); ++n)
      kept = path + kCorruptSuffix + "." + std::to_string(n);
    // On failure the flag stays set and the old file stays where it is, so the next Save tries the
    // move again before it writes.
    if (!lc::Files::Move(path, kept, error)) {
      lc::Log::Info("保存游戏数据失败:" + error);
      return false;
    }
    lc::Log::Info("损坏的存档已保留为:" + kept);
  }
  damagedSave_ = false;
  if (!lc::Files::WriteAllText(path, SaveInfo->ToJson(), error)) {
    lc::Log::Info("保存游戏数据失败:" + error);
    return false;
  }
  lc::Log::Info("游戏数据已保存");
  if (!SaveMissions(error)) {
    lc::Log::Info("保存每日任务失败:" + error);
    return false;
  }
  return true;
}

bool InfoMgr::SaveMissions(std::string& error) const {
  DailyMissionRecord kept;
  kept.day = missionDay_;
  for (const auto& m : InactivesMissions) {
    // The active mission is one of the listed objects, found by pointer, and is stored as its
    // index: if it is the second in the list, 1 is written.
    if (m == ActiveMission) kept.active = static_cast<int>(kept.missions.size());
    kept.missions.push_back(*m);
  }
  kept.progress = dic_mission_process;
  return lc::Files::WriteAllText(MissionsPath(), kept.ToJson(), error);
}

// Returns false when the file is absent, unreadable or from another day. The missions in memory
// are touched only after these checks, so the caller can still draw new ones.
bool InfoMgr::LoadMissions(const std::string& day) {
  const std::string path = MissionsPath();
  if (!lc::Files::Exists(path)) return false;
  std::string text, error;
  DailyMissionRecord kept;
  if (!lc::Files::ReadAllText(path, text, error, kMaxSaveBytes) ||
      !DailyMissionRecord::FromJson(text, kept, error)) {
    lc::Log::Error("每日任务加载错误:" + path + ": " + error);
    return false;
  }
  if (kept.day != day) return false;
  ActiveMission.reset();
  InactivesMissions.clear();
  for (size_t i = 0; i < kept.missions.size(); ++i) {
    InactivesMissions.push_back(std::make_shared<MissionInfo>(kept.missions[i]));
    if (static_cast<int>(i) == kept.active) ActiveMission = InactivesMissions.back();
  }
  dic_mission_process = std::move(kept.progress);
  for (int k = 0; k <= kLastMissionType; ++k)  // as AddMissionProcess would have them
    dic_mission_process.emplace(static_cast<MissionType>(k), 0.0f);
  missionDay_ = day;
  if (FreshDailyMissionEvent.HasSubscribers()) FreshDailyMissionEvent.Invoke();
  return true;
}

bool InfoMgr::Save() {
  std::string error;
  return Save(error);
}

void InfoMgr::HoldRecord() {
  // A second hold is ignored; it would otherwise replace the state to return to with one already
  // changed.
  if (held_ || !SaveInfo) return;
  held_ = CopyRecord();
}

void InfoMgr::ReleaseRecord() {
  if (!held_) return;
  RecordCopy h = std::move(*held_);
  held_.reset();
  PutRecord(h);
}

InfoMgr::RecordCopy InfoMgr::CopyRecord() const {
  RecordCopy copy{SaveInfo.value_or(::SaveInfo{}), ActiveMission, {}, dic_mission_process};
  // Keeps the pointer together with a copy of the mission's contents, because the shared object
  // itself may change while the record is held.
  for (auto& m : InactivesMissions)
    if (m) copy.missions.emplace_back(m, *m);
  return copy;
}

void InfoMgr::PutRecord(const RecordCopy& copy) {
  SaveInfo = copy.record;
  ActiveMission = copy.active;
  InactivesMissions.clear();
  // Writes the old contents back into the same objects, so the active mission and any other holder
  // of the pointer see them restored.
  for (auto& [mission, was] : copy.missions) {
    *mission = was;
    InactivesMissions.push_back(mission);
  }
  dic_mission_process = copy.progress;
}

float InfoMgr::BestScore() const { return SaveInfo ? SaveInfo->bestScore : 0.0f; }

void InfoMgr::BestScore(float value) {
  if (SaveInfo) SaveInfo->bestScore = value;
}

bool InfoMgr::SetBestScore(float score) {
  SaveInfo->SetBestScore(score);
  return Save();
}

// Changes memory and tells the subscribers but does not save; ClaimReward, for one, saves once its
// other changes are made.
void InfoMgr::AddMoney(float money) {
  SaveInfo->AddMoney(money);
  MoneyChangeEvent.Invoke(this, SaveInfo->Money);
}

bool InfoMgr::CostMoney(float money) {
  SaveInfo->CostMoney(money);
  bool saved = Save();
  // The money has changed in memory whether or not it reached the file.
  MoneyChangeEvent.Invoke(this, SaveInfo->Money);
  return saved;
}

void InfoMgr::ClearAllEvent() {
  MoneyChangeEvent.Clear();
  FreshDailyMissionEvent.Clear();
}

// Daily missions ---------------------------------------------------------------------------------

void InfoMgr::AddMissionProcess(MissionType type, float process) {
  // Game events report all through a run: the line is built in kept storage, and every kind
  // gets its count with the first report, so a kind first met late in a long game allocates
  // nothing then.
  missionLine_.assign(GetMissionTypeInfo(type).memberName);
  missionLine_ += FormatNoDecimals(process);
  lc::Log::Info(missionLine_);
  if (dic_mission_process.empty())
    for (int k = 0; k <= kLastMissionType; ++k)
      dic_mission_process.emplace(static_cast<MissionType>(k), 0.0f);
  dic_mission_process[type] += process;
}

float InfoMgr::GetMissionAddtionByType(MissionType type) const {
  auto it = dic_mission_process.find(type);
  return it == dic_mission_process.end() ? 0.0f : it->second;
}

void InfoMgr::SaveTimeAndCheckDailyFresh() {
  lc::DateTime now = lc::Clock::Now();
  // The check goes by hour 4 itself, whatever DailyMissionFreshTime holds.
  const std::string day = MissionDay(now);
  // The mission file is tried only while no day is known, which is the first check after a start.
  // If it holds today's missions they are used and nothing is drawn; when the day changes during
  // play, new ones are drawn directly.
  if (day != missionDay_ && !(missionDay_.empty() && LoadMissions(day))) {
    FreshDailyMission();
    // Set before Save, which writes this day into the mission file; otherwise the new missions
    // would be stored under the old day.
    missionDay_ = day;
    Save();
  }
  SaveInfo->lastLoginTime = now;
}

void InfoMgr::FreshDailyMission() {
  lc::Log::Info("刷新每日任务");
  ActiveMission.reset();
  InactivesMissions.clear();
  for (int i = 0; i < NumberOfDailyMission; ++i)
    InactivesMissions.push_back(std::make_shared<MissionInfo>());
  LoadInactiveMission();
  if (FreshDailyMissionEvent.HasSubscribers()) FreshDailyMissionEvent.Invoke();
}

// Fills the active place only when it is empty, and the mission stays in the list as well.
void InfoMgr::LoadInactiveMission() {
  if (!ActiveMission && !InactivesMissions.empty()) ActiveMission = InactivesMissions.front();
}

std::string InfoMgr::GetCurrentMissionDescription() const {
  return ActiveMission ? ActiveMission->GetDescription() : std::string();
}

// The counts are kept by kind, so two missions of one kind both advance with the same report. A
// mission with process 1 and a count of 2 for its kind stands at 3, which reaches a target of 3.
float InfoMgr::GetMissionProgress(const MissionInfo& mission) const {
  return mission.process + GetMissionAddtionByType(mission.missionType);
}

bool InfoMgr::IsMissionReached(const MissionInfo& mission) const {
  return mission.target <= GetMissionProgress(mission);
}

void InfoMgr::ClaimReward() {
  if (!ActiveMission) return;
  AddMoney(ActiveMission->GetReward());
  // Must come before the reset: the pointer is what finds the mission in the list, and one left
  // there could be picked as active again.
  std::erase(InactivesMissions, ActiveMission);
  ActiveMission.reset();
  LoadInactiveMission();
  // Stores the money and the shortened mission list in one go.
  Save();
}

lc::Task InfoMgr::FreshLoginTime() {
  for (;;) {
    SaveTimeAndCheckDailyFresh();
    // Counted in frames, not time: at 60 frames a second the check comes about every 83 s.
    co_await lc::DelayFrames(5000);
  }
}

LC_REGISTER_COMPONENT(InfoMgr, "InfoMgr",
                      .Field("DailyMissionFreshTime", &InfoMgr::DailyMissionFreshTime)
                          .Field("NumberOfDailyMission", &InfoMgr::NumberOfDailyMission))

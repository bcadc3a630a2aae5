// InfoMgr: the process-wide player data manager on a boot-scene object. It loads the save
// record once at start-up (or makes a new one), offers typed operations on it, raises an
// event when the money changes, and writes the record back on the occasions the game names
// (purchases, shop selections, closing the settings, the end of a run). It also holds the
// daily missions and their progress counts, written with the record to a file of their own
// (DailyMissionRecord) and read back for the rest of their day.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Event.h"
#include "common/MissionType.h"
#include "data/MissionInfo.h"
#include "data/SaveInfo.h"
#include "platform/core/Component.h"
#include "platform/tasks/Task.h"

class InfoMgr : public lc::Component {
 public:
  static lc::Ref<InfoMgr> instance;
  /// The file name inside the persistent data folder.
  static constexpr const char* kSaveFileName = ::SaveInfo::kFileName;
  /// A save is a few hundred bytes; a file far beyond that is not read, and counts as damaged.
  static constexpr size_t kMaxSaveBytes = 1 << 20;
  /// Where a save that failed to load is kept before the first Save replaces it.
  static constexpr const char* kCorruptSuffix = ".corrupt";

  /// The loaded or new record; present after Init.
  std::optional<::SaveInfo> SaveInfo;
  /// (sender, new money total), after AddMoney and CostMoney.
  Event<InfoMgr*, float> MoneyChangeEvent;
  /// After the daily missions are generated.
  Event<> FreshDailyMissionEvent;

  // Daily missions.
  int DailyMissionFreshTime = 4;  ///< hour of the daily regeneration
  int NumberOfDailyMission = 5;
  std::shared_ptr<MissionInfo> ActiveMission;
  /// Generated and not yet claimed, the active one included, in generation order.
  std::vector<std::shared_ptr<MissionInfo>> InactivesMissions;
  std::map<MissionType, float> dic_mission_process;

  static std::string SavePath();
  /// The day's missions beside the save.
  static std::string MissionsPath();

  /// Becomes the process-wide manager (a second one destroys its object) and loads the save,
  /// or makes a new record; done before it returns.
  void Init();
  /// Writes the record. On failure logs, puts the reason in `error` and returns false. The
  /// first save after a load failure first moves the damaged file aside (kCorruptSuffix).
  bool Save(std::string& error);
  bool Save();

  /// A run nobody plays (the title's demo) must leave no trace: HoldRecord remembers the record
  /// and the missions, and writes nothing until ReleaseRecord puts them back as they were.
  void HoldRecord();
  void ReleaseRecord();
  bool recordHeld() const { return held_.has_value(); }
  /// The record and the missions as they stand, to put back later (a run played again starts
  /// from the record its first playing started from).
  struct RecordCopy {
    ::SaveInfo record;
    std::shared_ptr<MissionInfo> active;
    std::vector<std::pair<std::shared_ptr<MissionInfo>, MissionInfo>> missions;
    std::map<MissionType, float> progress;
  };
  RecordCopy CopyRecord() const;
  void PutRecord(const RecordCopy& copy);

  /// Reads 0 and writes nothing while there is no record.
  float BestScore() const;
  void BestScore(float value);
  float GetBestScore() const { return SaveInfo->GetBestScore(); }
  /// Sets and saves.
  bool SetBestScore(float score);
  float GetMoney() const { return SaveInfo->GetMoney(); }
  bool HaveEnoughMoney(float money) const { return SaveInfo->HaveEnoughMoney(money); }
  void AddMoney(float money);
  /// Subtracts, saves, then raises MoneyChangeEvent; false when the save failed.
  bool CostMoney(float money);
  void UnlockCatSkin(const std::string& skinId) { SaveInfo->UnlockCatSkin(skinId); }
  void UnlockDogSkin(const std::string& skinId) { SaveInfo->UnlockDogSkin(skinId); }
  void SelectCatSkin(const std::string& id) { SaveInfo->SelectCatSkin(id); }
  void SelectDogSkin(const std::string& id) { SaveInfo->SelectDogSkin(id); }
  int CheckCatSkinStatus(const std::string& id) const { return SaveInfo->CheckCatSkinStatus(id); }
  int CheckDogSkinStatus(const std::string& id) const { return SaveInfo->CheckDogSkinStatus(id); }
  const std::string& GetCurrentSCatkinID() const { return SaveInfo->currentSkinId; }
  const std::string& GetCurrentDogSkinID() const { return SaveInfo->currentDogSkinID; }
  /// Drops every subscriber of both events (before a scene switch).
  void ClearAllEvent();

  // Daily missions.
  /// Logs the kind and amount, and adds to the kind's count whatever the active mission is.
  void AddMissionProcess(MissionType type, float process);
  float GetMissionAddtionByType(MissionType type) const;
  void ClearAllMissionProcess() { dic_mission_process.clear(); }
  /// Takes up the day's kept list at the first check, and regenerates the list (and saves)
  /// when the mission day (MissionDay) is not the list's; then remembers the time.
  void SaveTimeAndCheckDailyFresh();
  /// A new list of NumberOfDailyMission missions, the first one active.
  void FreshDailyMission();
  void LoadInactiveMission();
  MissionInfo* GetCurrentMissionInfo() const { return ActiveMission.get(); }
  std::string GetCurrentMissionDescription() const;
  /// The mission's own progress plus the count of its kind reported since the start.
  float GetMissionProgress(const MissionInfo& mission) const;
  /// The target is reached by GetMissionProgress: what the death screen and the title offer
  /// to claim. (MissionInfo::IsComplete reads the mission's own progress only.)
  bool IsMissionReached(const MissionInfo& mission) const;
  /// Pays 40 to 60 (mostly 40), moves on to the next mission of the list (or none) and saves.
  /// The caller checks that the active mission is reached; with none it pays nothing.
  void ClaimReward();
  /// Forever: the daily check, then a wait of 5000 frames. Started by Init after a save read.
  lc::Task FreshLoginTime();

 private:
  void Load();
  /// Puts back the kept list of `day`; false when there is none (or it cannot be used).
  bool LoadMissions(const std::string& day);
  bool SaveMissions(std::string& error) const;
  std::string missionDay_;  // the day of the list held; empty before the first check
  bool damagedSave_ = false;  // the file on disk failed to load and has not been kept yet
  std::string missionLine_;   // the log line of AddMissionProcess, kept between calls
  std::optional<RecordCopy> held_;
};

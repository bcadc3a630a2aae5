// MissionInfo: one daily mission, made by InfoMgr's generation. Its kind is drawn at
// construction and its target comes from the mission table; progress is counted per kind by
// InfoMgr, not on the mission. The day's list, with those counts, is kept in a file of its own
// beside the save (DailyMissionRecord), so it lasts the day across restarts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/MissionType.h"

namespace lc {
struct DateTime;
}

class MissionInfo {
 public:
  /// A mission of a kind drawn uniformly from 1 to 20, with that kind's target.
  MissionInfo();
  explicit MissionInfo(MissionType type);

  std::string UUID;  ///< creation stamp (local date and time); not read by the game
  MissionType missionType = MissionType::None;
  float target = 0;
  float process = 0;  ///< nothing in the game changes it after construction
  int32_t Reward = 10;

  bool IsComplete() const { return target <= process; }
  MissionType GetMissionType() const { return missionType; }
  float GetTarget() const { return target; }
  float GetProcess() const { return process; }
  /// A reward drawn as a claim pays it: 40 to 60, about half of all draws exactly 40.
  float GetReward() const;
  /// The localised description: its {0} holds the target with no decimals, except for
  /// 开始一把新游戏, whose text is used as it stands.
  std::string GetDescription() const;
};

/// The day a daily list belongs to, "2024-03-01": the local date, the hours before 04:00
/// counted to the day before, so that a night's play keeps the evening's list.
std::string MissionDay(const lc::DateTime& t);

/// The day's missions as their file keeps them.
struct DailyMissionRecord {
  static constexpr const char* kFileName = "DailyMissions.json";
  std::string day;                 ///< MissionDay of the list
  std::vector<MissionInfo> missions;  ///< not yet claimed, in generation order
  int active = -1;                 ///< index into missions; -1: none
  std::map<MissionType, float> progress;  ///< counts per kind

  std::string ToJson() const;
  /// False with a reason naming the field when `text` is not such a record; targets come from
  /// the mission table, not the file.
  static bool FromJson(const std::string& text, DailyMissionRecord& out, std::string& error);
};

/// A number with no decimals, rounded half away from zero (1500 -> "1500", 2.5 -> "3").
std::string FormatNoDecimals(float value);

// MissionInfo: one daily mission, made by InfoMgr's generation and kept in memory only. Its
// kind is drawn at construction and its target comes from the mission table; progress is
// counted per kind by InfoMgr, not on the mission.
#pragma once

#include <cstdint>
#include <string>

#include "common/MissionType.h"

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

/// A number with no decimals, rounded half away from zero (1500 -> "1500", 2.5 -> "3").
std::string FormatNoDecimals(float value);

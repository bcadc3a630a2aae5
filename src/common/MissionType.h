// MissionType: the kinds of daily mission. Game events report progress by kind; the table
// gives each kind's member name (used in log lines), its description label in the label table
// and the target a newly generated mission gets.
#pragma once

#include <string>

enum class MissionType : int {
  None = 0,
  累积前进 = 1,
  累积拾取金币 = 2,
  踩西瓜皮 = 3,
  吃小鱼干 = 4,
  吃猫罐头 = 5,
  吃小零食 = 6,
  穿过管道 = 7,
  震慑大狗 = 8,
  狗被车撞 = 9,
  带鸡过球 = 10,
  踩上浮木 = 11,
  踩上鳄鱼背 = 12,
  踩上河马背 = 13,
  踩上龟背 = 14,
  吃绿豆 = 15,
  吃蜂蜜水 = 16,
  吃灵感菇 = 17,
  飞行时死亡 = 18,
  开始一把新游戏 = 19,
  打开垃圾桶 = 20,
};

struct MissionTypeInfo {
  MissionType type;
  std::string memberName;        ///< "吃小鱼干"
  std::string descriptionLabel;  ///< label key of the description; a format with {0}
  float target;                  ///< amount a new mission of this kind needs
};

/// The row of `type`; the None row for a value out of range.
const MissionTypeInfo& GetMissionTypeInfo(MissionType type);
/// Lowest and highest kind a generated mission can have.
constexpr int kFirstMissionType = 1;
constexpr int kLastMissionType = 20;

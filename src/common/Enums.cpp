/*
 * Holds the tables that turn enum values into names and mission defaults, and picks an interface
 * language from language codes. The tables are indexed by the enum's integer value, so rows must
 * stay in enum order; the returned references point to static data and stay valid.
 */
#include <array>

#include "common/ItemType.h"
#include "common/Language.h"
#include "common/MissionType.h"

// ReadLanguageInfo compares label asset rows with these strings, so changing one changes which
// assets load.
const std::string& LanguageName(Language language) {
  static const std::array<std::string, 2> names = {"简体中文", "English"};
  static const std::string none;
  int i = static_cast<int>(language);
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : none;
}

// Codes must match whole: {"fr", "en", "zh"} gives English, while "zh-CN" is passed over.
Language LanguageFromPreferred(const std::vector<std::string>& preferred, Language fallback) {
  for (const std::string& code : preferred) {
    if (code == "zh") return Language::简体中文;
    if (code == "en") return Language::English;
  }
  return fallback;
}

const std::string& ItemTypeName(ItemType type) {
  static const std::array<std::string, 18> names = {
      "None",     "金币",     "小鱼干", "猫罐头",       "纸箱子", "蜂蜜水",
      "野火辣椒", "南北绿豆", "灵感菇", "王中王火腿肠", "西瓜皮", "大便",
      "零食袋",   "电热毯",   "耄爬架", "篮球",         "叮咚鸡", "电线杆"};
  static const std::string none;
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : none;
}

// The row's position decides, not its `type` field: 吃小鱼干 is 4, so it gets row 4 with target 50. In
// the first two missions the label key differs from the member name by one character (累计, 累积);
// keep both spellings.
const MissionTypeInfo& GetMissionTypeInfo(MissionType type) {
  static const std::array<MissionTypeInfo, 21> table = {{
      {MissionType::None, "None", "", 0},
      {MissionType::累积前进, "累积前进", "累计前进", 1500},
      {MissionType::累积拾取金币, "累积拾取金币", "累计拾取金币", 10},
      {MissionType::踩西瓜皮, "踩西瓜皮", "踩西瓜皮", 5},
      {MissionType::吃小鱼干, "吃小鱼干", "吃小鱼干", 50},
      {MissionType::吃猫罐头, "吃猫罐头", "吃猫罐头", 15},
      {MissionType::吃小零食, "吃小零食", "吃小零食", 5},
      {MissionType::穿过管道, "穿过管道", "穿过管道", 9},
      {MissionType::震慑大狗, "震慑大狗", "震慑大狗", 8},
      {MissionType::狗被车撞, "狗被车撞", "狗被车撞", 4},
      {MissionType::带鸡过球, "带鸡过球", "带鸡过球", 2},
      {MissionType::踩上浮木, "踩上浮木", "踩上浮木", 20},
      {MissionType::踩上鳄鱼背, "踩上鳄鱼背", "踩上鳄鱼背", 12},
      {MissionType::踩上河马背, "踩上河马背", "踩上河马背", 6},
      {MissionType::踩上龟背, "踩上龟背", "踩上龟背", 10},
      {MissionType::吃绿豆, "吃绿豆", "吃绿豆", 10},
      {MissionType::吃蜂蜜水, "吃蜂蜜水", "吃蜂蜜水", 10},
      {MissionType::吃灵感菇, "吃灵感菇", "吃灵感菇", 5},
      {MissionType::飞行时死亡, "飞行时死亡", "飞行时死亡", 2},
      {MissionType::开始一把新游戏, "开始一把新游戏", "开始一把新游戏", 1},
      {MissionType::打开垃圾桶, "打开垃圾桶", "打开垃圾桶", 5},
  }};
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(table.size()) ? table[i] : table[0];
}

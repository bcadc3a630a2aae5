// ItemType: the kinds of pick-up. Each kind's object template is pooled under the member's
// name, so the name table below is also how code turns a kind into its template name.
#pragma once

#include <string>

enum class ItemType : int {
  None = 0,
  金币 = 1,
  小鱼干 = 2,
  猫罐头 = 3,
  纸箱子 = 4,
  蜂蜜水 = 5,
  野火辣椒 = 6,
  南北绿豆 = 7,
  灵感菇 = 8,
  王中王火腿肠 = 9,
  西瓜皮 = 10,
  大便 = 11,
  零食袋 = 12,
  电热毯 = 13,
  耄爬架 = 14,
  篮球 = 15,
  叮咚鸡 = 16,
  电线杆 = 17,
};

/// The member name ("小鱼干"), i.e. the template name of the kind; "" for a value out of range.
const std::string& ItemTypeName(ItemType type);

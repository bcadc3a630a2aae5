// ItemGenerationInfo: one row of a lane's pick-up table: which pick-up, its base chance per
// try and how many tries. The chance of a try is scaled by the drop factor of the difficulty
// tier in force, so good pick-ups grow rarer and harmful ones commoner as a run goes on.
#pragma once

#include "common/ItemType.h"
#include "platform/core/Json.h"

struct ItemGenerationInfo {
  ::ItemType ItemType = ::ItemType::None;  ///< also names the pick-up's template
  float Rate = 0;                          ///< base chance of one try, 0..1
  int MaxNum = 0;                          ///< number of tries

  ItemGenerationInfo() = default;
  ItemGenerationInfo(::ItemType itemType, float rate, int num)
      : ItemType(itemType), Rate(rate), MaxNum(num) {}

  /// The current tier's drop factor for this row's item: the debuff factor for poop and the
  /// snack bag, the ordinary one otherwise; 1 when no run is in progress.
  float GetAddtion() const;
  /// One try: true with chance Rate x GetAddtion().
  bool IsCreate() const;
};

void from_json(const lc::json& j, ItemGenerationInfo& v);

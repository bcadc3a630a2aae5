#include "common/ItemGenerationInfo.h"

#include "platform/core/Random.h"
#include "run/RoundControl.h"

float ItemGenerationInfo::GetAddtion() const {
  RoundControl* round = RoundControl::Instance.Get();
  if (!round || !round->CurrentDifficult) return 1;
  const DifficultInfo& tier = *round->CurrentDifficult;
  if (ItemType == ::ItemType::大便 || ItemType == ::ItemType::零食袋)
    return tier.DebuffItemDropFixed;
  return tier.ItemDropFixed;
}

bool ItemGenerationInfo::IsCreate() const { return lc::Random::value() < Rate * GetAddtion(); }

void from_json(const lc::json& j, ItemGenerationInfo& v) {
  v.ItemType = static_cast<::ItemType>(j.value("ItemType", 0));
  v.Rate = j.value("Rate", 0.0f);
  v.MaxNum = j.value("MaxNum", 0);
}

/*
 * Decides whether one try of a pick-up row succeeds, scaling its base rate by the current tier's
 * factor, and reads such rows from JSON.
 */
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

// With Rate 0.2 on the easiest tier, an ordinary item has chance 0.2 x 1.5 = 0.3 and a debuff item
// 0.2 x 0.5 = 0.1.
bool ItemGenerationInfo::IsCreate() const { return lc::Random::value() < Rate * GetAddtion(); }

void from_json(const lc::json& j, ItemGenerationInfo& v) {
  v.ItemType = static_cast<::ItemType>(lc::Opt<int>(j, "ItemType", 0));
  v.Rate = lc::Opt<float>(j, "Rate", 0.0f);
  v.MaxNum = lc::Opt<int>(j, "MaxNum", 0);
}

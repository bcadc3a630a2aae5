/*
 * Decides by a random draw whether one try of a pick-up row succeeds, scaled by the current
 * difficulty tier.
 */
#include "common/ItemGenerationInfo.h"

#include "common/DifficultInfo.h"
#include "platform/core/Random.h"

float ItemGenerationInfo::GetAddtion() const {
  const DifficultInfo* tier = TierInForce();
  if (!tier) return 1;
  // The `::` is needed because the member ItemType hides the enum.
  if (ItemType == ::ItemType::大便 || ItemType == ::ItemType::零食袋)
    return tier->DebuffItemDropFixed;
  return tier->ItemDropFixed;
}

// Rate 0.2 with factor 0.5 succeeds below 0.1.
bool ItemGenerationInfo::IsCreate() const { return lc::Random::value() < Rate * GetAddtion(); }

void from_json(const lc::json& j, ItemGenerationInfo& v) {
  v.ItemType = static_cast<::ItemType>(lc::Opt<int>(j, "ItemType", 0));
  v.Rate = lc::Opt<float>(j, "Rate", 0.0f);
  v.MaxNum = lc::Opt<int>(j, "MaxNum", 0);
}

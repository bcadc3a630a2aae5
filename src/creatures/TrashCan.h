// TrashCan: a knockable can on a ground area. The first bump after each enabling tips it over
// with a sound and throws up to three random pick-ups out in front of it (collectable after
// 1.5 s); a sparkle marks a can that still holds its items.
#pragma once

#include <vector>

#include "common/ItemGenerationInfo.h"
#include "lanes/BuildingBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

class TrashCan : public BuildingBase {
 public:
  lc::Ref<lc::GameObject> StarPs;         ///< sparkle while the can holds items (template)
  int RemainItem = 0;                     ///< draws left: 3 after Born, 0 after a knock
  lc::Ref<lc::Transform> ItemDropPos;     ///< where thrown items start (template)
  std::vector<ItemGenerationInfo> items;  ///< drop table; only ItemType and Rate count

  TrashCan();

  void OnEnable() override;
  void Born() override;
  /// Tips over once and throws the remaining draws' items.
  void BeKnock() override;
  /// One draw of the drop table; None for nothing.
  ItemType GetRandomItem() const;

  void Update() override;
};

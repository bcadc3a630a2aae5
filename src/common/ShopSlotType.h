// ShopSlotType: the tab a shop slot belongs to. The shop shows cat skins and dog skins; an
// effect slot is a kind the catalogue has no entries for, and it ignores clicks.
#pragma once

enum class ShopSlotType : int { 猫皮肤 = 0, 狗皮肤 = 1, 特效 = 2 };

// ShopSlot: one skin in the shop, on the slot template "SkinSlot": its localised name, its
// icon and one button that follows the skin's state in the save record: buy (with the price),
// select, or the in-use mark. A purchase asks first (ShopConfirm) and, once answered, makes
// the skin owned; a selection makes it the skin the next run uses. A price the money cannot
// cover is shown greyed, and tapping it shakes the buy button and does nothing.
#pragma once

#include <glm/glm.hpp>

#include "common/ShopSlotType.h"
#include "common/SkinInfo.h"
#include "platform/core/Component.h"

namespace lc {
class Image;
class Text;
}  // namespace lc

class ShopSlot : public lc::Component {
 public:
  /// Slot states, as the save record's skin checks report them.
  static constexpr int kNotOwned = 0, kOwned = 1, kSelected = 2;

  SkinInfo info;
  lc::Ref<lc::Text> NameText;
  lc::Ref<lc::Text> MoneyText;  ///< the price, while not owned
  lc::Ref<lc::GameObject> Btn_Buy;
  lc::Ref<lc::GameObject> Btn_Select;
  lc::Ref<lc::GameObject> Btn_Active;
  lc::Ref<lc::GameObject> currentBtn;  ///< the one of the three shown
  lc::Ref<lc::Image> Icon;
  lc::Ref<lc::Image> BuyBackground;  ///< the buy button's face, greyed while unaffordable
  ShopSlotType Type = ShopSlotType::猫皮肤;
  int Status = kNotOwned;

  /// Shows `_info` (name, icon) in `status`.
  void Init(const SkinInfo& _info, int status);
  /// Shows the button of `status`; an unknown status is logged and changes nothing.
  void SetStatus(int status);
  /// Bound to the slot's buttons: asks to buy, selects, or nothing for the skin in use.
  void Click();
  /// Pays for the skin and makes it owned, when the money covers it; else shakes the button.
  void Buy();
  /// Whether the player's money covers the price.
  bool Affordable() const;

 private:
  void ShowAffordability();
  // The buy button's and the price's own colours, kept before greying them.
  glm::vec4 buyColor_{-1}, priceColor_{-1};
};

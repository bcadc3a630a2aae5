// ShopConfirm: the question the shop asks before a purchase pays. A slot whose skin the money
// covers hands itself over; the panel shows the skin's icon, name and price with a buy and a
// cancel button, and only the buy button takes the money. Another tab, a closed shop or Esc
// puts the question away unanswered.
#pragma once

#include "platform/core/Component.h"

namespace lc {
class Image;
class Text;
}  // namespace lc
class ShopSlot;

class ShopConfirm : public lc::Component {
 public:
  static lc::Ref<ShopConfirm> Instance;

  lc::Ref<lc::GameObject> Panel;  ///< shown while a purchase waits for its answer
  lc::Ref<lc::Text> Question;
  lc::Ref<lc::Image> Icon;

  void Awake() override;
  void OnDestroy() override;

  /// Asks whether to buy the skin of `slot`; the slot pays only if the buy button is pressed.
  void Ask(ShopSlot& slot);
  /// Bound to the buy button: the waiting slot buys its skin.
  void Confirm();
  /// Bound to the cancel button (and Esc): nothing is bought.
  void Cancel();
  /// A question is on screen.
  bool Asking() const;

 private:
  lc::Ref<ShopSlot> slot_;
};

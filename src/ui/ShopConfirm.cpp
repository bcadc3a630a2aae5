/*
 * Keeps one slot waiting between a question and its answer. Ask stores the slot and fills the
 * panel, Confirm hands the purchase back to that slot's Buy, and Cancel forgets it; the payment
 * itself stays in ShopSlot, which finds the panel through Instance.
 */
#include "ui/ShopConfirm.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "ui/ShopSlot.h"
#include "ui/TextFormat.h"

lc::Ref<ShopConfirm> ShopConfirm::Instance;

void ShopConfirm::Awake() {
  Instance = lc::Ref<ShopConfirm>(this);
  if (lc::GameObject* p = Panel.Get()) p->SetActive(false);
}

void ShopConfirm::OnDestroy() {
  // Cleared only if it still points here, so destroying an old panel cannot drop a newer one that
  // has registered since.
  if (Instance.Get() == this) Instance = nullptr;
}

void ShopConfirm::Ask(ShopSlot& slot) {
  slot_ = lc::Ref<ShopSlot>(&slot);
  ResControl* res = ResControl::instance.Get();
  auto label = [res](const std::string& key) { return res ? res->GetStringByLabel(key) : key; };
  if (lc::Text* t = Question.Get())
    t->text =
        FormatLabel(label("确认购买"), {FormatNumber(slot.info.Price, 0), label(slot.info.Name)});
  if (lc::Image* icon = Icon.Get())
    icon->SetSprite(res ? res->GetSpriteByName(slot.info.Icon) : nullptr);
  if (lc::GameObject* p = Panel.Get()) p->SetActive(true);
}

void ShopConfirm::Confirm() {
  // Taken before Cancel, which empties slot_. As the slot is forgotten before buying, a second
  // press finds nothing to buy.
  ShopSlot* slot = slot_.Get();
  Cancel();
  // The slot may have gone with its tab while the question stood.
  if (slot && slot->gameObject().activeInHierarchy()) slot->Buy();
}

void ShopConfirm::Cancel() {
  slot_ = nullptr;
  if (lc::GameObject* p = Panel.Get()) p->SetActive(false);
}

bool ShopConfirm::Asking() const {
  const lc::GameObject* p = Panel.Get();
  return p && p->activeInHierarchy();
}

LC_REGISTER_COMPONENT(ShopConfirm, "ShopConfirm",
                      .Field("Panel", &ShopConfirm::Panel)
                          .Field("Question", &ShopConfirm::Question)
                          .Field("Icon", &ShopConfirm::Icon)
                          .Method("Confirm", &ShopConfirm::Confirm)
                          .Method("Cancel", &ShopConfirm::Cancel))

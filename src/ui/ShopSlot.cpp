/*
 * Shows a skin's state as one of three buttons and turns a press into a selection or a purchase in
 * InfoMgr. Init stores the skin and passes its state to SetStatus, and Click later acts on that
 * stored state. A purchase the money covers goes through ShopConfirm, which calls Buy when
 * confirmed; otherwise Click calls Buy directly. After either change TitleSceneControl is asked to
 * refresh the slots of the same type.
 */
#include "ui/ShopSlot.h"

#include "data/InfoMgr.h"
#include "platform/animation/Tween.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "ui/ShopConfirm.h"
#include "ui/TextFormat.h"
#include "ui/TitleSceneControl.h"

namespace {
const glm::vec4 kUnaffordableButton(0.69f, 0.75f, 0.77f, 1);  // #B0BEC5
const glm::vec4 kUnaffordablePrice(0.78f, 0.16f, 0.16f, 1);   // #C62828
}  // namespace

void ShopSlot::Init(const SkinInfo& _info, int status) {
  // Stored first, because SetStatus reads the price from it.
  info = _info;
  ResControl* res = ResControl::instance.Get();
  if (lc::Text* t = NameText.Get()) t->text = res ? res->GetStringByLabel(info.Name) : info.Name;
  if (lc::Image* icon = Icon.Get())
    icon->SetSprite(res ? res->GetSpriteByName(info.Icon) : nullptr);
  SetStatus(status);
}

void ShopSlot::SetStatus(int status) {
  Status = status;
  lc::GameObject* shown = nullptr;
  switch (status) {
    case kNotOwned:
      if (lc::Text* t = MoneyText.Get()) t->text = FormatNumber(info.Price, 0);
      shown = Btn_Buy.Get();
      ShowAffordability();
      break;
    case kOwned:
      shown = Btn_Select.Get();
      break;
    case kSelected:
      shown = Btn_Active.Get();
      break;
    default:
      lc::Log::Error("status error:" + std::to_string(status));
      return;
  }
  // Hides the other two buttons in the same pass that shows the chosen one; a button that is not
  // set is skipped.
  for (lc::GameObject* b : {Btn_Buy.Get(), Btn_Select.Get(), Btn_Active.Get()})
    if (b) b->SetActive(b == shown);
  currentBtn = shown ? lc::Ref<lc::GameObject>(shown) : lc::Ref<lc::GameObject>();
}

void ShopSlot::Click() {
  InfoMgr* info_ = InfoMgr::instance.Get();
  TitleSceneControl* title = TitleSceneControl::Instance.Get();
  if (!info_ || !info_->SaveInfo) return;
  const bool cat = Type == ShopSlotType::猫皮肤;
  const bool dog = Type == ShopSlotType::狗皮肤;
  // A selection also changes the slot that was in use before, so all slots of the type are
  // refreshed, not just this one.
  auto refresh = [&] {
    if (!title) return;
    if (cat) title->FreshAllCatShopSlotStatus();
    if (dog) title->FreshAllDogShopSlotStatus();
  };
  switch (Status) {
    case kSelected:
      return;
    case kOwned:
      if (!cat && !dog) return;
      if (cat) info_->SelectCatSkin(info.Id);
      if (dog) info_->SelectDogSkin(info.Id);
      refresh();
      info_->Save();
      return;
    case kNotOwned:
      if (!cat && !dog) return;
      // With a price of 300 and 200 in hand, Affordable is false, so no question is asked and Buy
      // ends in the shake. If no ShopConfirm exists, an affordable skin is bought at once.
      if (ShopConfirm* ask = ShopConfirm::Instance.Get(); ask && Affordable())
        ask->Ask(*this);
      else
        Buy();
      return;
    default:
      lc::Log::Error("status error:" + std::to_string(Status));
  }
}

// Also false while there is no InfoMgr or save record, so the price is then shown as out of reach.
bool ShopSlot::Affordable() const {
  InfoMgr* info_ = InfoMgr::instance.Get();
  return info_ && info_->SaveInfo && info_->HaveEnoughMoney(info.Price);
}

void ShopSlot::Buy() {
  InfoMgr* info_ = InfoMgr::instance.Get();
  TitleSceneControl* title = TitleSceneControl::Instance.Get();
  // Checked again because time passes between the question and its answer; the status test keeps a
  // skin already owned from being paid for twice.
  if (!info_ || !info_->SaveInfo || Status != kNotOwned) return;
  const bool cat = Type == ShopSlotType::猫皮肤;
  const bool dog = Type == ShopSlotType::狗皮肤;
  if (!cat && !dog) return;
  if (info_->HaveEnoughMoney(info.Price)) {
    if (cat) info_->UnlockCatSkin(info.Id);
    if (dog) info_->UnlockDogSkin(info.Id);
    info_->CostMoney(info.Price);
    // Refreshed after the payment, so a slot redrawn now compares its price with the money that is
    // left.
    if (title && cat) title->FreshAllCatShopSlotStatus();
    if (title && dog) title->FreshAllDogShopSlotStatus();
  } else if (lc::GameObject* btn = currentBtn.Get()) {
    // The layout writes widgets' places from their anchored positions, so the shake moves
    // that; a shake still running ends where it began before the next one starts.
    if (auto* rect = btn->GetComponent<lc::RectTransform>()) {
      lc::Tween::KillTweensOf(*rect, true);
      lc::Tween::ShakeAnchored(*rect, 0.2f, 10, 10, 90, false, true);
    }
  }
}

void ShopSlot::ShowAffordability() {
  // A price out of reach reads at a glance: a grey button and a muted red price.
  const bool affordable = Affordable();
  if (lc::Image* face = BuyBackground.Get()) {
    // A red of -1 means the colour has not been kept yet. It is taken once, before the first
    // greying; taking it on every call would record the grey as the button's own colour and lose
    // the original.
    if (buyColor_.r < 0) buyColor_ = face->color;
    face->color = affordable ? buyColor_ : kUnaffordableButton;
  }
  if (lc::Text* t = MoneyText.Get()) {
    // The same marker guards the price's colour, which returns once the money covers the price.
    if (priceColor_.r < 0) priceColor_ = t->color;
    t->color = affordable ? priceColor_ : kUnaffordablePrice;
  }
}

LC_REGISTER_COMPONENT(ShopSlot, "ShopSlot",
                      .Field("NameText", &ShopSlot::NameText)
                          .Field("MoneyText", &ShopSlot::MoneyText)
                          .Field("Btn_Buy", &ShopSlot::Btn_Buy)
                          .Field("Btn_Select", &ShopSlot::Btn_Select)
                          .Field("Btn_Active", &ShopSlot::Btn_Active)
                          .Field("Icon", &ShopSlot::Icon)
                          .Field("BuyBackground", &ShopSlot::BuyBackground)
                          .Field("Type", &ShopSlot::Type)
                          .Method("Click", &ShopSlot::Click))

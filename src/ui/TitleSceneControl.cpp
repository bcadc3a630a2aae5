/*
 * Drives the title scene's menu. Awake starts the music, applies the saved orientation, fills the
 * texts and subscribes to money and mission events; after that, work arrives from key presses read
 * in Update, from button methods registered by name at the end, and from those events. The methods
 * share the save record, reached through Info(), and write widgets through helpers that skip
 * absent ones. Panel and tab state is not stored apart: it is read back from which objects are
 * active and which tab button is interactable. StartGame must let go of music, subscribers and
 * pools before it loads the play scene.
 */
#include "ui/TitleSceneControl.h"

#include <algorithm>
#include <string>

#include "common/Language.h"
#include "common/ShopSlotType.h"
#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "flow/BestRuns.h"
#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "sim/DemoMode.h"
#include "ui/BestRunsPanel.h"
#include "ui/ControlsPage.h"
#include "ui/ShopConfirm.h"
#include "ui/ShopSlot.h"
#include "ui/TextFormat.h"
#include "ui/TitleBackdrop.h"

lc::Ref<TitleSceneControl> TitleSceneControl::Instance;

namespace {

constexpr float kTipSeconds = 3.0f;
constexpr float kTipFadePerSecond = 2.0f;  // half a second from opaque to gone
// ChangeLanugage wraps its index to 0..kLanguageCount-1 and casts it to Language, so an added
// language is not reached until this count grows with it.
constexpr int kLanguageCount = 2;

// Null unless both the manager and its record exist, so after one check callers may dereference
// SaveInfo.
InfoMgr* Info() {
  InfoMgr* info = InfoMgr::instance.Get();
  return info && info->SaveInfo ? info : nullptr;
}

// Without a ResControl the key itself is shown, so a text is not left blank.
std::string Label(const std::string& key) {
  ResControl* res = ResControl::instance.Get();
  return res ? res->GetStringByLabel(key) : key;
}

void SetText(lc::Text* t, const std::string& s) {
  if (t) t->text = s;
}

void SetActive(lc::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// The current projection's size and bounds in the record.
struct ProjectionSize {
  // Points into the save record, so a write through it changes the record. Use it within the call
  // and do not keep it.
  float* size;
  float min, max;
};
// The one place that pairs a projection with its value and bounds; FreshProjectionInfo and
// SetProjectionSize both go through it, so bar and record agree on the range.
ProjectionSize CurrentProjection(SaveInfo& save) {
  if (save.cameraIsOrthographic)
    return {&save.orthographicSize, save.minOrthographicSize, save.maxOrthographicSize};
  return {&save.fieldOfView, save.minPerspectiveSize, save.maxPerspectiveSize};
}

}  // namespace

void TitleSceneControl::Awake() {
  Instance = lc::Ref<TitleSceneControl>(this);
  if (ResControl* res = ResControl::instance.Get()) {
    if (AudioBoy* boy = res->PlayASound({"BGM花田曼波波波"}, true, true)) {
      // Kept so that StartGame can recycle the music when the scene is left.
      bgmAB = lc::Ref<AudioBoy>(boy);
      boy->Play();
    }
  }
  FreshOrientation();
  // The callbacks capture this Ref, not a bare `this`, and test it at each call, because the
  // events and the bar can outlive one call of Awake.
  lc::Ref<TitleSceneControl> self(this);
  if (InfoMgr* info = Info()) {
    FreshMoneyText(info->GetMoney());
    FreshBestScoreText();
    // The returned id is what OnDestroy needs to unsubscribe; 0 stands for no subscription.
    moneySubscription_ = info->MoneyChangeEvent.Add([self](InfoMgr*, float money) {
      if (TitleSceneControl* me = self.Get()) me->FreshMoneyText(money);
    });
    missionSubscription_ = info->FreshDailyMissionEvent.Add([self] {
      if (TitleSceneControl* me = self.Get()) me->FreshMissionBtn();
    });
  }
  if (lc::Scrollbar* bar = ProjectionSizeScrollBar.Get()) {
    bar->onValueChanged.AddListener([self](float fill) {
      if (TitleSceneControl* me = self.Get()) me->SetProjectionSize(fill);
    });
  }
  // Stands outside the Info() check because it handles a missing manager itself, by showing the
  // no-mission texts.
  FreshMissionBtn();
  if (LanguageControl* language = LanguageControl::instance.Get()) {
    language->GetAllBodyInScene();
    language->FreshLanguage();
  }
}

// Keyboard and gamepad: Confirm starts a game from the main menu (where the focus does not take
// it), Menu or Back closes an open panel, the tab buttons switch the shop's two lists.
void TitleSceneControl::Update() {
  lc::Input& input = lc::Input::Get();
  // Both flags are read before any key is handled, so a panel closed by this frame's press still
  // counts as open in the idle check below.
  const bool settings = SettingPanel && SettingPanel->activeSelf();
  const bool shop = ShopPanel && ShopPanel->activeSelf();
  // The kept runs' list closes itself on Menu and takes no Confirm from the main menu.
  const bool list = BestRunsPanel::IsOpen();
  // One press closes one layer, the topmost first. With a question up over the shop, the first
  // Back cancels the question and the second closes the shop.
  if (input.GetButtonDown("Menu") || input.GetButtonDown("Back")) {
    if (ShopConfirm* ask = ShopConfirm::Instance.Get(); ask && ask->Asking())
      ask->Cancel();
    else if (ControlsPage* page = ControlsPage::Instance.Get(); page && page->IsOpen())
      page->Close();
    else if (settings)
      CloseSettingPanel();
    else if (shop)
      OpenShopPanel(false);
  } else if (shop && (input.GetButtonDown("NextTab") || input.GetButtonDown("PreviousTab"))) {
    // The showing tab's button is the one that is not interactable. If CatSkinBtn can be pressed,
    // the dog list shows, so true switches to cats. With two lists, next and previous come to the
    // same.
    OpenShopType(CatSkinBtn && CatSkinBtn->interactable);  // the list not showing
  } else if (input.GetButtonDown("Confirm") && !settings && !shop && !list) {
    // Returns at once so the idle check cannot start a demo in the frame that leaves the scene.
    StartGame();
    return;
  }
  // Left alone on the main menu, the title plays a demo run.
  idleSeconds_ = input.pressed() || settings || shop || list
                     ? 0
                     : idleSeconds_ + lc::Time::Get().unscaledDeltaTime;
  // The count stays over the limit until something resets it, so Running() keeps later frames from
  // starting a second demo.
  if (idleSeconds_ >= DemoMode::kIdleSeconds && !DemoMode::Running()) DemoMode::Get().Start();
}

void TitleSceneControl::OnDestroy() {
  // Cleared only if it still points here: a newer controller may already have put itself in
  // Instance in its Awake.
  if (Instance.Get() == this) Instance = nullptr;
  // A scene left without StartGame (a test, a reload) must not leave its subscribers behind.
  if (InfoMgr* info = InfoMgr::instance.Get()) {
    // After StartGame both ids are 0, so nothing is removed a second time here.
    if (moneySubscription_) info->MoneyChangeEvent.Remove(moneySubscription_);
    if (missionSubscription_) info->FreshDailyMissionEvent.Remove(missionSubscription_);
  }
}

void TitleSceneControl::OpenMainPanel(bool open) { SetActive(MainPanel.Get(), open); }

void TitleSceneControl::FreshMoneyText(float money) {
  SetText(MoneyText.Get(), FormatNumber(money, 0));
}

void TitleSceneControl::FreshBestScoreText() {
  if (InfoMgr* info = Info())
    SetText(BestScoreText.Get(), FormatLabel(Label("最高纪录"), {FormatNumber(info->BestScore(), 1)}));
}

// Settings ---------------------------------------------------------------------------------------

void TitleSceneControl::OpenSettingPanel() {
  // ChangeLanugage also calls this to rewrite the panel's texts, so it must stay harmless when the
  // panel is already open.
  InfoMgr* info = Info();
  if (!info) return;
  SaveInfo& save = *info->SaveInfo;
  SetActive(SettingPanel.Get(), true);
  SetActive(MuteBtnPoint.Get(), !save.isMute);
  SetActive(GhostBtnPoint.Get(), BestRuns::Get().ghostOn());
  FreshProjectionInfo();
  const std::string& name = LanguageName(save.language);
  SetText(LanguageText.Get(), name);
  SetText(LanguageBtnText.Get(), name);
  FreshOrientationText();
}

void TitleSceneControl::CloseSettingPanel() {
  SetActive(SettingPanel.Get(), false);
  if (InfoMgr* info = Info()) info->Save();
}

void TitleSceneControl::MuteBtnFunction() {
  InfoMgr* info = Info();
  if (!info) return;
  info->SaveInfo->isMute = !info->SaveInfo->isMute;
  SetActive(MuteBtnPoint.Get(), !info->SaveInfo->isMute);
}

void TitleSceneControl::GhostBtnFunction() {
  // The ghost setting lives in BestRuns, not in the save record, so this works without Info(). The
  // mark is set from the value read back.
  BestRuns& best = BestRuns::Get();
  best.SetGhostOn(!best.ghostOn());
  SetActive(GhostBtnPoint.Get(), best.ghostOn());
}

void TitleSceneControl::ChangeProjectionBtn() {
  InfoMgr* info = Info();
  if (!info) return;
  // Each projection keeps its own size in the record, so toggling twice brings back the earlier
  // one.
  info->SaveInfo->cameraIsOrthographic = !info->SaveInfo->cameraIsOrthographic;
  // The size and its bar show the new projection's at once, not at the next opening.
  FreshProjectionInfo();
}

void TitleSceneControl::FreshProjectionInfo() {
  InfoMgr* info = Info();
  if (!info) return;
  SaveInfo& save = *info->SaveInfo;
  SetText(ProjectionTypeBtnText.Get(), Label(save.cameraIsOrthographic ? "正交视角" : "透视视角"));
  // The bar shows the size as a share of its range: with bounds 20 and 60, a size of 30 gives (30
  // - 20) / (60 - 20) = 0.25. The two bounds must differ, or this divides by zero.
  ProjectionSize p = CurrentProjection(save);
  SetText(ProjectionSizeTex.Get(), FormatNumber(*p.size, 0));
  // Set without notifying, or the bar's listener would call SetProjectionSize and write the size
  // back into the record.
  if (lc::Scrollbar* bar = ProjectionSizeScrollBar.Get())
    bar->SetValueWithoutNotify((*p.size - p.min) / (p.max - p.min));
}

void TitleSceneControl::SetProjectionSize(float fill) {
  InfoMgr* info = Info();
  if (!info) return;
  // The inverse of the bar's share: with bounds 20 and 60, a fill of 0.25 gives 20 + 40 * 0.25 =
  // 30. Only the text is rounded; the record keeps the exact value.
  ProjectionSize p = CurrentProjection(*info->SaveInfo);
  *p.size = p.min + (p.max - p.min) * fill;
  SetText(ProjectionSizeTex.Get(), FormatNumber(*p.size, 0));
}

void TitleSceneControl::FreshOrientation() {
  InfoMgr* info = Info();
  if (!info) return;
  int code = info->SaveInfo->screenOrientation;
  // Any saved code other than portrait falls back to landscape left, so an unknown value still
  // gives a usable screen.
  lc::Screen::SetOrientation(code == lc::Screen::kPortrait ? lc::Screen::kPortrait
                                                           : lc::Screen::kLandscapeLeft);
  lc::Log::Info(std::string("旋转屏幕") + (lc::Screen::orientation() == lc::Screen::kPortrait
                                               ? "Portrait"
                                               : "LandscapeLeft"));
}

void TitleSceneControl::SwitchOrientation() {
  lc::Log::Info("SwitchOrientation");
  // Chosen from the orientation in force, not from the record, so the switch works even when there
  // is no record to store it in.
  int next = lc::Screen::orientation() == lc::Screen::kLandscapeLeft ? lc::Screen::kPortrait
                                                                     : lc::Screen::kLandscapeLeft;
  lc::Screen::SetOrientation(next);
  if (InfoMgr* info = Info()) info->SaveInfo->screenOrientation = next;
  FreshOrientationText();
}

void TitleSceneControl::FreshOrientationText() {
  SetText(OrientationBtnText.Get(),
          Label(lc::Screen::orientation() == lc::Screen::kPortrait ? "竖屏" : "横屏"));
}

void TitleSceneControl::ChangeLanugage(bool right) {
  InfoMgr* info = Info();
  if (!info) return;
  // Wraps at both ends: with two languages, right from 1 gives 2 and becomes 0; left from 0 gives
  // -1 and becomes 1.
  int index = static_cast<int>(info->SaveInfo->language) + (right ? 1 : -1);
  if (index >= kLanguageCount) index = 0;
  if (index < 0) index = kLanguageCount - 1;
  if (LanguageControl* language = LanguageControl::instance.Get()) {
    language->SetLanguage(static_cast<Language>(index));
    language->FreshLanguage();
  } else {
    // With no LanguageControl to apply the choice, it is still kept in the record.
    info->SaveInfo->language = static_cast<Language>(index);
  }
  SetText(LanguageText.Get(), LanguageName(static_cast<Language>(index)));
  // Texts that this class fills through Label keep the old language until they are set again, so
  // the settings, mission and best-score texts are all redone here.
  OpenSettingPanel();
  FreshMissionBtn();
  FreshBestScoreText();
  // Slot names are looked up when a tab is shown; an open shop shows its tab again.
  if (ShopPanel && ShopPanel->activeSelf() && CatSkinBtn)
    ShowAllShopItemSlot(!CatSkinBtn->interactable);
}

// Shop -------------------------------------------------------------------------------------------

void TitleSceneControl::OpenShopPanel(bool trueOrNot) {
  // A pending question is cancelled whether the shop opens or closes, so none is left asking about
  // a list no longer shown.
  if (ShopConfirm* ask = ShopConfirm::Instance.Get()) ask->Cancel();
  OpenMainPanel(!trueOrNot);
  SetActive(ShopPanel.Get(), trueOrNot);
  // Each opening starts on the cat tab, whichever was showing before.
  if (trueOrNot) OpenShopType(true);
}

void TitleSceneControl::OpenShopType(bool isCat) {
  if (ShopConfirm* ask = ShopConfirm::Instance.Get()) ask->Cancel();
  // These two flags are also the record of which tab shows: Update and ChangeLanugage read
  // CatSkinBtn's back. Keep them opposite.
  if (lc::Button* b = CatSkinBtn.Get()) b->interactable = !isCat;
  if (lc::Button* b = DogSkinBtn.Get()) b->interactable = isCat;
  ShowAllShopItemSlot(isCat);
}

// True lists the cat skins, false the dog skins. If the content, the resources or the record is
// missing, shopSlots is left empty and the old children stay as they were.
void TitleSceneControl::ShowAllShopItemSlot(bool carOrDog) {
  shopSlots.clear();
  lc::GameObject* content = ShopSlotContent.Get();
  ResControl* res = ResControl::instance.Get();
  InfoMgr* info = Info();
  if (!content || !res || !info) return;
  // Must come before the slots are taken: GetSlot activates its slot, and hiding the children
  // afterwards would hide the new ones too.
  for (auto& child : content->children()) child->SetActive(false);
  const ShopSlotType type = carOrDog ? ShopSlotType::猫皮肤 : ShopSlotType::狗皮肤;
  for (auto& [id, skin] : carOrDog ? res->GetCatSkinDic() : res->GetDogSkinDic()) {
    ShopSlot* slot = GetSlot(content, type);
    if (!slot) continue;
    slot->Init(skin, carOrDog ? info->CheckCatSkinStatus(id) : info->CheckDogSkinStatus(id));
    shopSlots.emplace_back(slot);
  }
  // GetSlot puts each slot first, so the list starts in reverse. Take A locked, B owned, C
  // selected, D owned, E locked: the order is E D C B A, this pass makes it D B E C A, and the
  // next one C D B E A.
  for (auto& ref : shopSlots)
    if (ref->Status == ShopSlot::kOwned) ref->transform().SetAsFirstSibling();
  // Runs after the owned pass because the last slot moved ends up first. It stops at the first
  // selected slot.
  for (auto& ref : shopSlots) {
    if (ref->Status != ShopSlot::kSelected) continue;
    ref->transform().SetAsFirstSibling();
    break;
  }
}

// Call it only while the cat list shows: every id in shopSlots is looked up as a cat skin.
void TitleSceneControl::FreshAllCatShopSlotStatus() {
  InfoMgr* info = Info();
  if (!info) return;
  for (auto& ref : shopSlots)
    if (ShopSlot* slot = ref.Get()) slot->SetStatus(info->CheckCatSkinStatus(slot->info.Id));
  // The cat behind the menu changes together with the slots, without waiting for the scene to load
  // again.
  if (TitleBackdrop* backdrop = Backdrop.Get()) backdrop->ShowCat(info->GetCurrentSCatkinID());
}

// The dog list's counterpart, under the same condition. It leaves the backdrop alone, which shows
// a cat only.
void TitleSceneControl::FreshAllDogShopSlotStatus() {
  InfoMgr* info = Info();
  if (!info) return;
  for (auto& ref : shopSlots)
    if (ShopSlot* slot = ref.Get()) slot->SetStatus(info->CheckDogSkinStatus(slot->info.Id));
}

ShopSlot* TitleSceneControl::GetSlot(lc::GameObject* slotContent, ShopSlotType type) {
  lc::GameObject* o = TakeWidget("SkinSlot", slotContent);
  ShopSlot* slot = o ? o->GetComponent<ShopSlot>() : nullptr;
  // The caller skips a skin whose slot cannot be made and goes on with the rest.
  if (!slot) return nullptr;
  slot->Type = type;
  o->SetActive(true);
  o->transform().SetAsFirstSibling();
  return slot;
}

lc::GameObject* TitleSceneControl::TakeWidget(const std::string& name, lc::GameObject* parent) {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* o = res && parent ? res->GetObjByName(name, parent) : nullptr;
  if (!o) return nullptr;
  // Made under the manager at world scale; under a canvas it takes the canvas's own scale.
  o->transform().SetLocalScale(glm::vec3(1));
  // In glm the first argument is w, so this is the identity rotation.
  o->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  return o;
}

// Daily mission ----------------------------------------------------------------------------------

void TitleSceneControl::FreshMissionBtn() {
  InfoMgr* info = Info();
  MissionInfo* m = info ? info->GetCurrentMissionInfo() : nullptr;
  // Also taken when there is no manager. The tip text is set too, because a click in this state
  // still shows the tip.
  if (!m) {
    SetActive(DailyMissionCompleteIcon.Get(), false);
    SetText(DailyMissionBtnText.Get(), Label("无任务"));
    SetText(MissionTipText.Get(), Label("每日任务都做完了"));
  } else if (info->IsMissionReached(*m)) {
    // The tip text is left alone here: while the mission is reached, a click claims the reward and
    // does not open the tip.
    SetActive(DailyMissionCompleteIcon.Get(), true);
    SetText(DailyMissionBtnText.Get(), Label("领取奖励"));
  } else {
    SetActive(DailyMissionCompleteIcon.Get(), false);
    SetText(DailyMissionBtnText.Get(), Label("每日任务"));
    SetText(MissionTipText.Get(), m->GetDescription());
  }
  // Not awaited: the rebuild happens a frame later while this method returns at once.
  delayFreshLayout();
}

lc::Task TitleSceneControl::delayFreshLayout() {
  // The panel is looked up after the wait, so no pointer to it is held across the frame.
  co_await lc::NextFrame();
  if (lc::CanvasGroup* tip = MissionTipPanel.Get())
    if (auto* rect = tip->GetComponent<lc::RectTransform>())
      lc::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void TitleSceneControl::ClickDailyMissionBtn() {
  InfoMgr* info = Info();
  MissionInfo* m = info ? info->GetCurrentMissionInfo() : nullptr;
  if (m && info->IsMissionReached(*m)) {
    // The reward shown is the real change in money: 120 before and 170 after the claim pops up
    // "+50". The amount must therefore be read before ClaimReward.
    const float before = info->GetMoney();
    info->ClaimReward();
    // The claim can change which mission is current, so the button asks anew.
    FreshMissionBtn();
    ShowReward(info->GetMoney() - before);
    return;
  }
  MissionFadingPanel();
}

// The reward rises from the money as a coin pop-up, so a claim is seen, not only counted.
void TitleSceneControl::ShowReward(float reward) {
  lc::Text* money = MoneyText.Get();
  lc::GameObject* pop = money ? TakeWidget("Coin", &money->gameObject()) : nullptr;
  if (!pop) return;
  if (lc::Text* t = pop->GetComponentInChildren<lc::Text>(true))
    t->text = "+" + FormatNumber(reward, 0);
  if (auto* rect = pop->GetComponent<lc::RectTransform>()) {
    // Both anchors sit at the middle of the money text's bottom edge, and the offset puts the coin
    // 100 units below it.
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->anchoredPosition = {0, -100};
  }
  pop->SetActive(true);
}

lc::Task TitleSceneControl::MissionFadingPanel() {
  // Each display takes a number, and raising tipDisplay_ retires the older ones. If display 4 is
  // running and a click starts 5, the older task sees 4 != 5 and leaves without hiding the panel
  // that 5 now uses.
  const int display = ++tipDisplay_;
  auto stopped = [this, display] { return display != tipDisplay_; };
  isFadingMissionPanel = true;
  lc::CanvasGroup* tip = MissionTipPanel.Get();
  if (!tip) co_return;
  tip->gameObject().SetActive(true);
  tip->alpha = 1;
  for (float timer = kTipSeconds; !stopped() && timer > 0;) {
    timer -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  for (;;) {
    // Fetched again on each pass, since the panel can go away while the task waits for a frame.
    tip = MissionTipPanel.Get();
    if (stopped() || !tip || tip->alpha <= 0) break;
    // Clamped at 0, which is also what ends the loop. At 60 frames a second each step takes off
    // about 0.033, so the fade lasts some 30 frames.
    tip->alpha = std::max(0.0f, tip->alpha - kTipFadePerSecond * lc::Time::Get().deltaTime);
    co_await lc::NextFrame();
  }
  if (stopped()) co_return;  // a newer display has the panel now
  if (tip) tip->gameObject().SetActive(false);
  isFadingMissionPanel = false;
}

void TitleSceneControl::StartGame() {
  if (AudioBoy* boy = bgmAB.Get()) boy->RecyleSelf();
  isFadingMissionPanel = false;
  // Retires a running tip display, so it does not touch the panel again as the scene goes.
  ++tipDisplay_;
  // Uses the manager directly, not Info(), because the subscribers must go even when there is no
  // record.
  if (InfoMgr* info = InfoMgr::instance.Get()) info->ClearAllEvent();
  // The ids mean nothing once the events are cleared; zeroing them makes OnDestroy skip its
  // removal.
  moneySubscription_ = missionSubscription_ = 0;
  if (ResControl* res = ResControl::instance.Get()) {
    // The pools are cleared before the play scene is asked for, and after the music has been
    // recycled above.
    res->ClearSelf();
    res->GoPlayScene();
  }
}

// Fields and button methods are bound by these strings, so a renamed one must be changed in the
// scene as well. Methods that take an argument, such as ChangeLanugage and OpenShopPanel, are
// listed through their argument-free forms. SetProjectionSize is absent because Awake connects it
// to the bar.
LC_REGISTER_COMPONENT(TitleSceneControl, "TitleSceneControl",
                      .Field("MainPanel", &TitleSceneControl::MainPanel)
                          .Field("Backdrop", &TitleSceneControl::Backdrop)
                          .Field("MoneyText", &TitleSceneControl::MoneyText)
                          .Field("BestScoreText", &TitleSceneControl::BestScoreText)
                          .Field("SettingPanel", &TitleSceneControl::SettingPanel)
                          .Field("MuteBtnPoint", &TitleSceneControl::MuteBtnPoint)
                          .Field("GhostBtnPoint", &TitleSceneControl::GhostBtnPoint)
                          .Field("ProjectionTypeBtnText", &TitleSceneControl::ProjectionTypeBtnText)
                          .Field("ProjectionSizeScrollBar",
                                 &TitleSceneControl::ProjectionSizeScrollBar)
                          .Field("ProjectionSizeTex", &TitleSceneControl::ProjectionSizeTex)
                          .Field("LanguageText", &TitleSceneControl::LanguageText)
                          .Field("LanguageBtnText", &TitleSceneControl::LanguageBtnText)
                          .Field("OrientationBtnText", &TitleSceneControl::OrientationBtnText)
                          .Field("ShopPanel", &TitleSceneControl::ShopPanel)
                          .Field("CatSkinBtn", &TitleSceneControl::CatSkinBtn)
                          .Field("DogSkinBtn", &TitleSceneControl::DogSkinBtn)
                          .Field("ShopSlotContent", &TitleSceneControl::ShopSlotContent)
                          .Field("MissionTipPanel", &TitleSceneControl::MissionTipPanel)
                          .Field("MissionTipText", &TitleSceneControl::MissionTipText)
                          .Field("DailyMissionBtnText", &TitleSceneControl::DailyMissionBtnText)
                          .Field("DailyMissionCompleteIcon",
                                 &TitleSceneControl::DailyMissionCompleteIcon)
                          .Method("OpenSettingPanel", &TitleSceneControl::OpenSettingPanel)
                          .Method("CloseSettingPanel", &TitleSceneControl::CloseSettingPanel)
                          .Method("MuteBtnFunction", &TitleSceneControl::MuteBtnFunction)
                          .Method("GhostBtnFunction", &TitleSceneControl::GhostBtnFunction)
                          .Method("ChangeProjectionBtn", &TitleSceneControl::ChangeProjectionBtn)
                          .Method("SwitchOrientation", &TitleSceneControl::SwitchOrientation)
                          .Method("NextLanguage", &TitleSceneControl::NextLanguage)
                          .Method("PreviousLanguage", &TitleSceneControl::PreviousLanguage)
                          .Method("OpenShop", &TitleSceneControl::OpenShop)
                          .Method("CloseShop", &TitleSceneControl::CloseShop)
                          .Method("OpenCatShop", &TitleSceneControl::OpenCatShop)
                          .Method("OpenDogShop", &TitleSceneControl::OpenDogShop)
                          .Method("ShowMainPanel", &TitleSceneControl::ShowMainPanel)
                          .Method("ClickDailyMissionBtn", &TitleSceneControl::ClickDailyMissionBtn)
                          .Method("StartGame", &TitleSceneControl::StartGame))

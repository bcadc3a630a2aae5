#include "ui/UIControl.h"

#include <algorithm>
#include <vector>

#include "cat/CameraFollow.h"
#include "cat/CatControl.h"
#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "data/LanguageBody.h"
#include "data/MissionInfo.h"
#include "flow/BestRuns.h"
#include "flow/PlayScenesControl.h"
#include "flow/RunReplay.h"
#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/RunCat.h"
#include "roles/SceneSounds.h"
#include "run/RoundControl.h"
#include "sim/DemoMode.h"
#include "ui/TextFormat.h"

lc::Ref<UIControl> UIControl::instance;
bool UIControl::showFrameRate = false;

namespace {

constexpr float kBarUnitsPerPoint = 800.0f / 100.0f;
constexpr float kBarHeight = 60;
constexpr float kIconLift = 60;
// The on-screen controls' opacity while a keyboard or gamepad player has not touched them.
constexpr float kUntouchedAlpha = 0.3f;
// The replay's fast-forward button at the run's own pace, and lit while it goes faster.
constexpr glm::vec4 kReplayIdle{0.18f, 0.16f, 0.27f, 0.75f};
constexpr glm::vec4 kReplayFast{0.25f, 0.55f, 0.9f, 0.92f};

void SetActive(lc::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

void SetText(lc::Text* t, const std::string& s) {
  if (t) t->text = s;
}

// Without a ResControl the key itself is returned, so a text shows its key rather than nothing.
std::string Label(const std::string& key) {
  ResControl* res = ResControl::instance.Get();
  return res ? res->GetStringByLabel(key) : key;
}

// Null unless the save record exists too, so a caller that gets a pointer may dereference SaveInfo
// without another check.
InfoMgr* Info() {
  InfoMgr* info = InfoMgr::instance.Get();
  return info && info->SaveInfo ? info : nullptr;
}

// No questionnaire is running yet: the scene's address is empty or on a domain reserved for
// examples, and a button opening a dead page would only confuse the player. An address that
// is not a web page (a file, a program) opens nothing either, so its button stays hidden too.
bool IsPlaceholderAddress(const std::string& url) {
  if (!lc::Application::IsWebAddress(url)) return true;
  for (const char* host : {"example.org", "example.com", "example.net"})
    if (url.find(std::string("://") + host) != std::string::npos ||
        url.find(std::string(".") + host) != std::string::npos)
      return true;
  return false;
}

// Looked up on each call instead of being cached, since the round, its cat or the component may be
// absent; callers treat null as nothing to do.
CatControl* Cat() {
  RoundControl* rc = RoundControl::Instance.Get();
  RunCat* cat = rc ? rc->Cat.Get() : nullptr;
  return cat ? cat->GetComponent<CatControl>() : nullptr;
}

}  // namespace

void UIControl::Init() {
  // The return matters: a second interface must neither replace the instance nor subscribe to the
  // money event before its object goes.
  if (instance && instance.Get() != this) {
    lc::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  // Room for the coins shown at pick-ups, which come and go under this object all run long.
  gameObject().ReserveChildren(gameObject().children().size() + 16);
  if (InfoMgr* info = Info()) {
    lc::Ref<UIControl> self(this);
    // The handler holds a Ref, not a bare pointer, so an event raised once the interface has gone
    // finds null and does nothing. The returned id is kept for OnDestroy.
    moneySubscription_ = info->MoneyChangeEvent.Add([self](InfoMgr* sender, float money) {
      if (UIControl* ui = self.Get()) ui->FreshMoneyText(sender, money);
    });
    // Writes the current amount now instead of leaving the text as it was until the first change.
    SetText(MoneyText.Get(), FormatNumber(info->GetMoney(), 0));
  }
  // Read here and not followed afterwards. Both buttons sit 140 units further in for landscape
  // left: -390 against -250 and -203 against -63.
  bool landscapeLeft = lc::Screen::orientation() == lc::Screen::kLandscapeLeft;
  auto place = [](lc::GameObject* o, glm::vec2 p) {
    if (!o) return;
    if (auto* rt = o->GetComponent<lc::RectTransform>()) rt->anchoredPosition = p;
  };
  if (IsPlaceholderAddress(WenJuanUrl)) SetActive(WenJuan.Get(), false);
  if (lc::Text* fps = FPSText.Get()) fps->gameObject().SetActive(showFrameRate);
  SetActive(FPSPanel.Get(), showFrameRate);
  place(AcclerationBtn.Get(), landscapeLeft ? glm::vec2(-390, 160) : glm::vec2(-250, 160));
  place(HaQiBtn.Get(), landscapeLeft ? glm::vec2(-203, 380) : glm::vec2(-63, 380));
  // The hiss portrait bursts from the hiss button and grows inwards from the screen's edge,
  // clear of the cat in the middle of the field.
  auto* haqi = HaQiBtn.Get() ? HaQiBtn->GetComponent<lc::RectTransform>() : nullptr;
  auto* avatar = Avatar.Get() ? Avatar->GetComponent<lc::RectTransform>() : nullptr;
  // anchoredPosition is where the button's pivot lies, so the pivot difference times the size
  // leads to the middle of its right edge. With a pivot of (0.5, 0.5) and a size of 200 by 200 the
  // offset is (100, 0). The portrait's own pivot is put on that point, so scaling it up spreads it
  // leftwards, not off the right edge.
  if (haqi && avatar) {
    avatar->anchorMin = haqi->anchorMin;
    avatar->anchorMax = haqi->anchorMax;
    avatar->pivot = {1, 0.5f};
    avatar->SetAnchoredPosition(haqi->anchoredPosition +
                                (glm::vec2(1, 0.5f) - haqi->pivot) * haqi->sizeDelta);
  }
  if (lc::Slider* slider = CameraSizeSlider.Get()) {
    lc::Ref<UIControl> self(this);
    // Player drags arrive here. FreshProjectionSettingInfo sets the slider without notifying, so a
    // refresh does not come back through SetCameraSize.
    slider->onValueChanged.AddListener([self](float fill) {
      if (UIControl* ui = self.Get()) ui->SetCameraSize(fill);
    });
  }
}

void UIControl::Update() {
  const lc::Time& time = lc::Time::Get();
  // Wall-clock frame time, so the rate still reads while the game is paused and tells the
  // truth when frames are given a fixed time. Averaged over half a second: one frame's time
  // jitters too much to read.
  fpsFrames_ += 1;
  fpsSeconds_ += time.wallDeltaTime;
  if (fpsSeconds_ >= 0.5f) {
    if (lc::Text* fps = FPSText.Get()) fps->text = FormatNumber(float(fpsFrames_) / fpsSeconds_, 0);
    fpsFrames_ = 0;
    fpsSeconds_ = 0;
  }

  // Keyboard, gamepad and simulator actions stand in for the on-screen buttons.
  lc::Input& input = lc::Input::Get();
  FadeTouchControls(input);
  // Behind a menu the pad's A confirms; it must not also hiss once play goes on.
  const bool menu = Showing(ResultList) || Showing(TutorialPanel) || Showing(MenuList);
  if (input.GetButtonDown("Run")) CatAcclerate(true);
  if (input.GetButtonUp("Run")) CatAcclerate(false);
  if (input.GetButtonDown("Hiss") && !menu) HaQi();
  ReadMenuKeys(input);
}

// Asks for the panel's own switch, not whether its parents are active; a panel that is not
// assigned counts as closed.
bool UIControl::Showing(const lc::Ref<lc::GameObject>& panel) {
  lc::GameObject* o = panel.Get();
  return o && o->activeSelf();
}

void UIControl::ReadMenuKeys(const lc::Input& input) {
  // Where the focus has something to press, it takes Enter (and the pad's A) itself: these are
  // the screens' ways on for a player who has not moved it.
  const bool back = input.GetButtonDown("Menu") || input.GetButtonDown("Back");
  // The death screen: Enter (or the pad's A) plays again, Escape (or B) goes back to the
  // title, R (or the pad's Y) watches the run again.
  if (Showing(ResultList)) {
    if (input.GetButtonDown("Confirm"))
      RestartGame();
    else if (back)
      BackToMenu();
    else if (input.GetButtonDown("Replay") && Showing(WatchReplayBtn))
      WatchReplay();
    return;
  }
  // The tutorial pauses the game already: Enter turns the page (or starts on the last one),
  // Escape closes it.
  if (Showing(TutorialPanel)) {
    if (input.GetButtonDown("Confirm"))
      Showing(CloseTutorialPanelBtn) ? CloseTutorialPanel() : NextTutorialPage();
    else if (back)
      CloseTutorialPanel();
    return;
  }
  if (Showing(MenuList)) {
    if (back) CloseMenu();
    return;
  }
  // A game the player cannot see must not go on without them.
  if (input.GetButtonDown("Menu") || input.focusLost()) ShowMenu();
}

// The array must hold kTouchControls entries, and i must lie within 0..kTouchControls - 1, as it
// is not checked here.
lc::GameObject* UIControl::TouchControl(int i) const {
  const lc::Ref<lc::GameObject>* controls[] = {&StickZone, &AcclerationBtn, &HaQiBtn};
  return controls[i]->Get();
}

void UIControl::FadeTouchControls(const lc::Input& input) {
  // touched_ is not set back to false, so one press keeps the controls opaque for the life of this
  // interface and ends the search.
  if (!touched_) {
    // The first finger or mouse press on one of the controls shows the player uses them.
    for (const lc::PointerEvent& e : input.pointerEvents()) {
      if (e.phase != lc::PointerPhase::Down) continue;
      // Pointer positions count y from the top and ScreenRect from the bottom: on a screen 1080
      // high, a press at y 100 is tested at 980.
      glm::vec2 p(e.position.x, float(lc::Screen::height()) - e.position.y);
      for (int i = 0; i < kTouchControls; ++i) {
        lc::GameObject* o = TouchControl(i);
        auto* rt = o ? o->GetComponent<lc::RectTransform>() : nullptr;
        // A hidden control cannot be what the player pressed, even when the point falls inside its
        // rectangle.
        if (!rt || !o->activeInHierarchy()) continue;
        if (rt->ScreenRect().Contains(p)) touched_ = true;
      }
    }
  }
  // A keyboard or gamepad player sees the field through the controls they do not use.
  float alpha = input.hasKeyboard() && !touched_ ? kUntouchedAlpha : 1.0f;
  for (int i = 0; i < kTouchControls; ++i)
    if (lc::GameObject* o = TouchControl(i)) {
      auto* group = o->GetComponent<lc::CanvasGroup>();
      // The group is added on first use, and later frames find it; its alpha fades the control
      // together with its children.
      if (!group) group = &o->AddComponent<lc::CanvasGroup>();
      group->alpha = alpha;
    }
}

// A value of 50 gives a bar 400 units wide. At scale 1 its icon then goes 200 units right of the
// bar's position and 60 above it, so it moves along as the value changes. The bar is sized even
// when there is no icon.
void UIControl::PlaceBar(lc::Image* bar, lc::GameObject* icon, float value) {
  if (!bar) return;
  float width = value * kBarUnitsPerPoint;
  if (auto* rt = bar->GetComponent<lc::RectTransform>()) rt->sizeDelta = {width, kBarHeight};
  if (!icon) return;
  // The bar's own scale turns its width into the interface's world units.
  glm::vec3 p = bar->transform().position();
  float scale = bar->transform().lossyScale().x;
  icon->transform().SetPosition({p.x + width * scale / 2, p.y + kIconLift * scale, 0});
}

// The power bar's width shows the cap and its fill shows what is left of it. With MaxPower 80 and
// power 20 the bar is 640 units wide and a quarter full. extraPowerPercent goes straight into a
// fill amount, so it has to be a fraction where 1 is full.
void UIControl::FreshStatusSlider(float MaxPower, float extraPowerPercent, float power,
                                  float Hungry, float Cold) {
  PlaceBar(PowerSlider.Get(), PowerIcon.Get(), MaxPower);
  PlaceBar(HungrySlider.Get(), HungryIcon.Get(), Hungry);
  SetActive(ColdIcon.Get(), Cold > 0);
  PlaceBar(ColdSlider.Get(), ColdIcon.Get(), Cold);
  // A starved cat has no cap: show an empty fill rather than 0/0.
  if (lc::Image* fill = PowerSliderFill.Get())
    fill->fillAmount = MaxPower > 0 ? power / MaxPower : 0;
  if (lc::Image* fill = ExtraPowerSliderFill.Get()) fill->fillAmount = extraPowerPercent;
  SetActive(ExtraPowerIcon.Get(), extraPowerPercent > 0);
}

void UIControl::FreshScore(float score) {
  SetText(CurrentScoreText.Get(), FormatNumber(score, 1) + "m");
}

void UIControl::FreshDifficultInfoText(const std::string& info, const glm::vec4& color) {
  if (lc::Text* t = DifficultInfoText.Get()) {
    t->color = color;
    t->text = info;
  }
}

void UIControl::ShowCoin(float num, const glm::vec3& pos) {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* coin = res ? res->GetObjByName("Coin", &gameObject()) : nullptr;
  if (!coin) return;
  if (lc::Text* t = coin->GetComponentInChildren<lc::Text>(true)) t->text = FormatNumber(num, 0);
  // The depth of the screen point is dropped, so the coin lies at z 0 like the bar icons. With no
  // main camera the coin keeps the position it came with.
  if (lc::Camera* cam = lc::Camera::main()) {
    glm::vec3 screen = cam->WorldToScreenPoint(pos);
    coin->transform().SetPosition({screen.x, screen.y, 0});
  }
}

void UIControl::FreshMoneyText(InfoMgr* /*sender*/, float money) {
  SetText(MoneyText.Get(), FormatNumber(money, 0));
}

// Starts the pop without waiting for it; calls that overlap are sorted out by avatarPops_.
void UIControl::ShowAvatar() { PopAvatar(); }

lc::Image* UIControl::HaQiCdFillImage() { return HaQiCdFill.Get(); }

lc::Task UIControl::PopAvatar() {
  lc::Image* avatar = Avatar.Get();
  if (!avatar) co_return;
  // Each pop remembers its own number. If pop 2 starts while pop 1 is waiting, pop 1 wakes, sees 2
  // instead of 1 and leaves at once, so it neither fights over the scale nor hides the portrait
  // that pop 2 is showing.
  int pop = ++avatarPops_;
  avatar->gameObject().SetActive(true);
  avatar->color = {1, 1, 1, 1};
  avatar->transform().SetLocalScale(glm::vec3(1));
  constexpr float kDuration = 0.3f;
  constexpr float kGrowth = 0.8f;  // added to the scale over the pop: no bigger than its corner
  for (float t = 0; t < kDuration;) {
    co_await lc::NextFrame();
    if (pop != avatarPops_) co_return;
    // Fetched again after the wait, because the image may have been destroyed in between.
    avatar = Avatar.Get();
    if (!avatar) co_return;
    t += lc::Time::Get().deltaTime;
    // Clamped so that a long last frame still ends at scale 1.8 and alpha 0. Halfway, at 0.15 s, k
    // is 0.5, the scale 1.4 and the alpha 0.5.
    float k = std::min(t / kDuration, 1.0f);
    avatar->transform().SetLocalScale(glm::vec3(1 + kGrowth * k));
    avatar->color = {1, 1, 1, 1 - k};
  }
  avatar->gameObject().SetActive(false);
}

// Hides the panels without resuming the game, unlike CloseMenu, which also calls ContinueGame.
void UIControl::HideMenu() {
  SetActive(MenuMask.Get(), false);
  SetActive(ResultList.Get(), false);
  SetActive(MenuList.Get(), false);
}

void UIControl::ShowMenu() {
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->PauseGame();
  SetActive(MenuMask.Get(), true);
  SetActive(MenuList.Get(), true);
  // Refreshed at each opening, so the labels and the slider match the camera as it is now.
  FreshProjectionSettingInfo();
}

void UIControl::CloseMenu() {
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->ContinueGame();
  SetActive(MenuMask.Get(), false);
  SetActive(MenuList.Get(), false);
}

void UIControl::RestartGame() {
  // A second press before the scene goes would clear and load twice.
  if (leaving_) return;
  // Not cleared again in this class: once an exit has begun, RestartGame, BackToMenu and
  // WatchReplay all refuse further presses.
  leaving_ = true;
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->Restart();
}

void UIControl::BackToMenu() {
  if (leaving_) return;
  leaving_ = true;
  // Undoes the PauseGame of the pause menu before the scene is left.
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->ContinueGame();
  if (CameraFollow* cf = CameraFollow::instance.Get()) cf->isActive = false;
  // Goes to the instance directly instead of through Info(), so the events are cleared even when
  // no save record is loaded.
  if (InfoMgr* info = InfoMgr::instance.Get()) info->ClearAllEvent();
  if (ResControl* res = ResControl::instance.Get()) {
    res->ClearSelf();
    res->GoToTitleScene();
  }
}

void UIControl::WatchReplay() {
  if (leaving_ || !Showing(WatchReplayBtn)) return;
  RunReplay* replay = RunReplay::Find();
  // leaving_ is set only after Watch has agreed; a refusal leaves the death screen's other buttons
  // working.
  if (!replay || !replay->Watch()) return;
  leaving_ = true;
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->Restart();
}

void UIControl::OfferReplay() {
  // A held record plays a run nobody owns (the title's demo, a replay): nothing to offer.
  RunReplay* replay = RunReplay::Find();
  InfoMgr* info = Info();
  SetActive(WatchReplayBtn.Get(), replay && replay->HasRun() && !(info && info->recordHeld()));
}

// Puts the speech up whole instead of calling PopSpeak, and adds no score, mission progress or
// play count, since ShowDead did that when the run ended.
void UIControl::ShowKeptResult(const std::string& speech) {
  SetActive(MenuMask.Get(), true);
  SetActive(ResultList.Get(), true);
  SetActive(WenJuan.Get(), false);
  SetText(ScoreText.Get(), speech);
  if (lc::Animator* cat = Popcat.Get()) cat->SetTrigger("Idle");
  // Has to come after ResultList is switched on, because ReplayEnded returns at once while the
  // death screen is hidden.
  ReplayEnded();
}

void UIControl::ReplayEnded() {
  if (!Showing(ResultList)) return;
  OfferReplay();
  if (InfoMgr* info = Info()) FreshMoneyText(info, info->GetMoney());
  ShowMissionInfo();
}

void UIControl::ShowReplay(int speed) {
  SetActive(ReplayLabel.Get(), speed > 0);
  if (speed <= 0 || speed == replaySpeed_) {
    replaySpeed_ = speed > 0 ? speed : -1;
    return;
  }
  replaySpeed_ = speed;
  SetText(FastForwardText.Get(), speed == 1 ? Label("按住快进")
                                            : FormatLabel(Label("快进倍速"), {std::to_string(speed)}));
  // Lit while the run goes faster than it was played.
  if (lc::Image* btn = FastForwardBtn.Get()) btn->color = speed == 1 ? kReplayIdle : kReplayFast;
}

bool UIControl::OnFastForward(glm::vec2 pixel) const {
  lc::Image* btn = FastForwardBtn.Get();
  auto* rt = btn ? btn->GetComponent<lc::RectTransform>() : nullptr;
  if (!rt || !btn->gameObject().activeInHierarchy()) return false;
  return rt->ScreenRect().Contains({pixel.x, float(lc::Screen::height()) - pixel.y});
}

void UIControl::OpenWenJuan() {
  // A placeholder opens nothing quietly; an address that is not a web page is refused with a
  // line by OpenURL.
  const bool web = lc::Application::IsWebAddress(WenJuanUrl);
  if (WenJuanUrl.empty() || (web && IsPlaceholderAddress(WenJuanUrl))) return;
  lc::Application::OpenURL(WenJuanUrl);
}

void UIControl::CatAcclerate(bool TrueOrNot) {
  if (CatControl* cat = Cat()) cat->ClickAcclerate(TrueOrNot);
}

void UIControl::HaQi() {
  if (CatControl* cat = Cat()) cat->HaQi();
}

// The inverse of SetCameraSize: it turns the camera's size into a slider position. With a range of
// 4 to 12, a size of 6 puts the slider at 0.25. Each projection has its own range in the save
// record.
void UIControl::FreshProjectionSettingInfo() {
  lc::Camera* cam = lc::Camera::main();
  InfoMgr* info = Info();
  if (!cam || !info) return;
  const SaveInfo& save = *info->SaveInfo;
  float value, lo, hi;
  if (cam->orthographic) {
    SetText(ChangeProjectionBtnText.Get(), Label("正交视角"));
    value = cam->orthographicSize;
    lo = save.minOrthographicSize;
    hi = save.maxOrthographicSize;
  } else {
    SetText(ChangeProjectionBtnText.Get(), Label("透视视角"));
    value = cam->fieldOfView;
    lo = save.minPerspectiveSize;
    hi = save.maxPerspectiveSize;
  }
  SetText(CameraSizeText.Get(), FormatNumber(value, 1));
  if (lc::Slider* slider = CameraSizeSlider.Get())
    slider->SetValueWithoutNotify((value - lo) / (hi - lo));
}

void UIControl::ChangeProjectionBtn() {
  lc::Camera* cam = lc::Camera::main();
  if (!cam) return;
  cam->orthographic = !cam->orthographic;
  // Must follow the flip: the refresh picks label, value and range by the camera's new projection.
  FreshProjectionSettingInfo();
  if (InfoMgr* info = Info()) info->SaveInfo->cameraIsOrthographic = cam->orthographic;
}

void UIControl::SetCameraSize(float fill) {
  lc::Camera* cam = lc::Camera::main();
  InfoMgr* info = Info();
  if (!cam || !info) return;
  SaveInfo& save = *info->SaveInfo;
  if (cam->orthographic) {
    float size =
        save.minOrthographicSize + (save.maxOrthographicSize - save.minOrthographicSize) * fill;
    cam->orthographicSize = size;
    SetText(CameraSizeText.Get(), FormatNumber(size, 1));
    save.orthographicSize = size;
  } else {
    float fov =
        save.minPerspectiveSize + (save.maxPerspectiveSize - save.minPerspectiveSize) * fill;
    cam->fieldOfView = fov;
    SetText(CameraSizeText.Get(), FormatNumber(fov, 1));
    save.fieldOfView = fov;
  }
}

lc::Task UIControl::ShowDead(std::string title) {
  // The player's own death shakes their pad; a demo or a replay of the run does not.
  if (!RunReplay::Replaying() && !DemoMode::Running()) lc::Application::Rumble(0.7f, 350);
  co_await lc::Delay(1500);
  SetActive(MenuMask.Get(), true);
  SetActive(ResultList.Get(), true);
  RoundControl* rc = RoundControl::Instance.Get();
  float d = rc ? rc->playScore : 0;
  InfoMgr* info = Info();
  if (info) info->AddMissionProcess(MissionType::累积前进, d);
  std::string D = FormatLabel(Label("你前进了"), {FormatNumber(d, 1)});
  std::string T = Label(title);
  std::string speech;
  if (info && info->BestScore() < d) {
    info->BestScore(d);
    speech = FormatLabel("{0}\n<color=#FFDF39>{1}\n{2}</color>", {T, D, Label("新记录")});
  } else {
    SetText(ScoreText.Get(), FormatNumber(d, 1));
    speech = FormatLabel("{0}\n<color=#FFDF39>{1}</color>", {T, D});
  }
  // The run is kept up to here: its replay ends on this same screen.
  if (RunReplay* replay = RunReplay::Find()) {
    const bool own = !RunReplay::Replaying() && !(info && info->recordHeld());
    replay->DeathScreenUp(speech);
    if (own) BestRuns::Get().RunEnded(d, title);
  }
  PopSpeak(speech);
  if (info) {
    info->SaveInfo->AddPlayTimes(1);
    info->Save();
  }
  ShowMissionInfo();
  SetActive(WenJuan.Get(), false);
  OfferReplay();
}

// Takes its text by value, as the task goes on across many waits after the caller has moved on.
lc::Task UIControl::PopSpeak(std::string fullText) {
  SetText(ScoreText.Get(), "");
  if (lc::Animator* cat = Popcat.Get()) cat->SetTrigger("Speak");
  std::string shown;
  bool inTag = false;
  // Whole UTF-8 characters: a Chinese character is one step, not three.
  for (size_t i = 0; i < fullText.size();) {
    // Capped at the bytes that remain, so a character cut off at the end of the string does not
    // reach past it.
    size_t len = std::min(Utf8Length(static_cast<unsigned char>(fullText[i])), fullText.size() - i);
    char c = fullText[i];
    // Comparing one byte is enough, since the bytes of a multi-byte UTF-8 character are all 0x80
    // or above and cannot equal '<' or '>'. For "<color=#FFDF39>12" the tag gathers unseen until
    // '>' clears inTag; the text is then set with the tag complete, and 1 and 2 follow at 70 ms
    // each.
    if (c == '<') inTag = true;
    if (c == '>') inTag = false;
    shown.append(fullText, i, len);
    i += len;
    if (!inTag) {
      SetText(ScoreText.Get(), shown);
      co_await lc::Delay(70);
    }
  }
  if (lc::Animator* cat = Popcat.Get()) cat->SetTrigger("Idle");
  // Told only once the last character is up and the cat is back to idle, so the replay learns that
  // the death screen has come to rest.
  if (RunReplay* replay = RunReplay::Find()) replay->Settled();
}

void UIControl::OpenTutorial() {
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get())
    psc->PauseGame();
  else
    lc::Time::Get().timeScale = 0;
  SetActive(TutorialPanel.Get(), true);
  SetActive(MenuMask.Get(), true);
  // The run waits under the pages, so nothing else sounds: a soft loop keeps them company.
  static const std::vector<std::string> kTutorialMusic{"教程背景音"};
  if (!TutorialMusic)
    if (AudioBoy* boy = SceneSounds::Sound(kTutorialMusic, true, false)) {
      boy->Play();
      TutorialMusic = boy;
    }
  if (lc::Input::Get().hasKeyboard()) TeachKeys();
  OpenTutorialPageByNum(0);
}

void UIControl::TeachKeys() {
  lc::GameObject* content = TutorialPageContent.Get();
  if (!content) return;
  // Each page's text has a twin that names the keys in place of the on-screen controls.
  static const std::string kKeyboard = "键盘";
  std::vector<LanguageBody*> texts;
  content->GetComponentsInChildren(texts, true);
  for (LanguageBody* text : texts) {
    if (!text->LabelName.ends_with(kKeyboard)) text->LabelName += kKeyboard;
    text->FreshLanguage();
  }
  // And each picture of an on-screen control gives way to the keys that stand for it.
  for (auto& page : content->children()) {
    if (lc::Transform* touch = page->transform().Find("Art/ForTouch"))
      touch->gameObject().SetActive(false);
    if (lc::Transform* keys = page->transform().Find("Art/ForKeys"))
      keys->gameObject().SetActive(true);
  }
}

void UIControl::OpenTutorialPageByNum(int num) {
  TutorialNum = num;
  lc::GameObject* content = TutorialPageContent.Get();
  int count = content ? static_cast<int>(content->children().size()) : 0;
  for (int i = 0; i < count; ++i) content->children()[i]->SetActive(i == num);
  bool first = num == 0;
  bool last = !first && num == count - 1;
  SetActive(NextTutorialPageBtn.Get(), !last);
  SetActive(PreviousTutorialPageBtn.Get(), !first);
  SetActive(CloseTutorialPanelBtn.Get(), last);
}

// Does no range check of its own: the way back is hidden on page 0, and the way on is hidden on
// the last of several pages.
void UIControl::ClickTutorialNextBtn(bool Next) {
  OpenTutorialPageByNum(Next ? TutorialNum + 1 : TutorialNum - 1);
}

void UIControl::CloseTutorialPanel() {
  if (PlayScenesControl* psc = PlayScenesControl::Instance.Get())
    psc->ContinueGame();
  else
    lc::Time::Get().timeScale = 1;
  SetActive(TutorialPanel.Get(), false);
  SetActive(MenuMask.Get(), false);
  if (AudioBoy* boy = TutorialMusic.Get()) boy->RecyleSelf();
  TutorialMusic = nullptr;
}

void UIControl::OnDestroy() {
  // An id of 0 means Init never subscribed, as with a duplicate that was turned away. The handler
  // is removed so that the event does not keep one for an interface that is gone.
  if (InfoMgr* info = InfoMgr::instance.Get(); info && moneySubscription_)
    info->MoneyChangeEvent.Remove(moneySubscription_);
}

LC_REGISTER_COMPONENT(UIControl, "UIControl",
                      .Field("MenuMask", &UIControl::MenuMask)
                          .Field("ResultList", &UIControl::ResultList)
                          .Field("MenuList", &UIControl::MenuList)
                          .Field("ChangeProjectionBtnText", &UIControl::ChangeProjectionBtnText)
                          .Field("CameraSizeText", &UIControl::CameraSizeText)
                          .Field("CameraSizeSlider", &UIControl::CameraSizeSlider)
                          .Field("CurrentScoreText", &UIControl::CurrentScoreText)
                          .Field("ScoreText", &UIControl::ScoreText)
                          .Field("Popcat", &UIControl::Popcat)
                          .Field("HaQiCdFill", &UIControl::HaQiCdFill)
                          .Field("Avatar", &UIControl::Avatar)
                          .Field("AcclerationBtn", &UIControl::AcclerationBtn)
                          .Field("HaQiBtn", &UIControl::HaQiBtn)
                          .Field("MoneyText", &UIControl::MoneyText)
                          .Field("WenJuan", &UIControl::WenJuan)
                          .Field("FPSText", &UIControl::FPSText)
                          .Field("DemoLabel", &UIControl::DemoLabel)
                          .Field("ReplayLabel", &UIControl::ReplayLabel)
                          .Field("WatchReplayBtn", &UIControl::WatchReplayBtn)
                          .Field("FastForwardBtn", &UIControl::FastForwardBtn)
                          .Field("FastForwardText", &UIControl::FastForwardText)
                          .Field("FPSPanel", &UIControl::FPSPanel)
                          .Field("StickZone", &UIControl::StickZone)
                          .Field("MissionInfoPart", &UIControl::MissionInfoPart)
                          .Field("MissionDescription", &UIControl::MissionDescription)
                          .Field("MissionSliderFill", &UIControl::MissionSliderFill)
                          .Field("MissionCompleteInfoText", &UIControl::MissionCompleteInfoText)
                          .Field("MissionCompleteBtn", &UIControl::MissionCompleteBtn)
                          .Field("PowerSlider", &UIControl::PowerSlider)
                          .Field("PowerSliderFill", &UIControl::PowerSliderFill)
                          .Field("HungrySlider", &UIControl::HungrySlider)
                          .Field("ColdSlider", &UIControl::ColdSlider)
                          .Field("ExtraPowerSliderFill", &UIControl::ExtraPowerSliderFill)
                          .Field("PowerIcon", &UIControl::PowerIcon)
                          .Field("HungryIcon", &UIControl::HungryIcon)
                          .Field("ColdIcon", &UIControl::ColdIcon)
                          .Field("ExtraPowerIcon", &UIControl::ExtraPowerIcon)
                          .Field("DifficultInfoText", &UIControl::DifficultInfoText)
                          .Field("TutorialPanel", &UIControl::TutorialPanel)
                          .Field("TutorialPageContent", &UIControl::TutorialPageContent)
                          .Field("NextTutorialPageBtn", &UIControl::NextTutorialPageBtn)
                          .Field("PreviousTutorialPageBtn", &UIControl::PreviousTutorialPageBtn)
                          .Field("CloseTutorialPanelBtn", &UIControl::CloseTutorialPanelBtn)
                          .Field("WenJuanUrl", &UIControl::WenJuanUrl)
                          .Method("ShowMenu", &UIControl::ShowMenu)
                          .Method("CloseMenu", &UIControl::CloseMenu)
                          .Method("RestartGame", &UIControl::RestartGame)
                          .Method("BackToMenu", &UIControl::BackToMenu)
                          .Method("WatchReplay", &UIControl::WatchReplay)
                          .Method("OpenWenJuan", &UIControl::OpenWenJuan)
                          .Method("HaQi", &UIControl::HaQi)
                          .Method("ChangeProjectionBtn", &UIControl::ChangeProjectionBtn)
                          .Method("OpenTutorial", &UIControl::OpenTutorial)
                          .Method("CloseTutorialPanel", &UIControl::CloseTutorialPanel)
                          .Method("PressAcclerate", &UIControl::PressAcclerate)
                          .Method("ReleaseAcclerate", &UIControl::ReleaseAcclerate)
                          .Method("NextTutorialPage", &UIControl::NextTutorialPage)
                          .Method("PreviousTutorialPage", &UIControl::PreviousTutorialPage)
                          .Method("ClaimReward", &UIControl::ClaimReward))

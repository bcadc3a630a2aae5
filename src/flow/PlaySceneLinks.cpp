/*
 * Forwards calls from the run and the cat to the play scene's controller and interface. The links
 * hold no state: each call looks its target up again and, if there is none, does nothing or
 * returns a neutral result. Callers therefore need no check of their own before calling, but must
 * expect null from the methods that return a pointer.
 */
#include "flow/PlaySceneLinks.h"

#include "flow/PlayScenesControl.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"
#include "ui/UIControl.h"

namespace {
// Looked up at each use and not cached, so a link follows whichever controller is current and does
// not keep a pointer to a destroyed one.
PlayScenesControl* Psc() { return PlayScenesControl::Instance.Get(); }
UIControl* Ui() { return UIControl::instance.Get(); }
}  // namespace

AudioBoy* PlayRunLink::PlayASound(const std::vector<std::string>& playList, bool loop,
                                  bool recyleOnEnd) {
  PlayScenesControl* psc = Psc();
  return psc ? psc->PlayASound(playList, loop, recyleOnEnd) : nullptr;
}

lc::Task PlayRunLink::DelayHaha() {
  // Awaiting the controller's task makes this one last as long as that one; with no controller it
  // finishes without waiting.
  if (PlayScenesControl* psc = Psc()) co_await psc->DelayHaha();
}

glm::vec2 PlayCatLink::MoveStickDirection() const {
  PlayScenesControl* psc = Psc();
  // A missing controller and a missing stick both end up as null here, and the base class then
  // supplies the direction.
  lc::Joystick* stick = psc ? psc->MoveStick.Get() : nullptr;
  return stick ? stick->Direction() : CatScene::MoveStickDirection();
}

void PlayCatLink::GameOver(const std::string& reason) {
  if (PlayScenesControl* psc = Psc()) psc->GameOver(reason);
}

AudioBoy* PlayCatLink::PlayASound(const std::vector<std::string>& playList, bool loop,
                                  bool recyleOnEnd) {
  PlayScenesControl* psc = Psc();
  return psc ? psc->PlayASound(playList, loop, recyleOnEnd) : nullptr;
}

AudioBoy* PlayCatLink::PlayPickUpItemSound(ItemType type) {
  PlayScenesControl* psc = Psc();
  return psc ? psc->PlayPickUpItemSound(type) : nullptr;
}

AudioBoy* PlayCatLink::PlayCarKnockSound(const glm::vec3& position) {
  PlayScenesControl* psc = Psc();
  return psc ? psc->PlayCarKnockSound(position) : nullptr;
}

void UIRunLink::HideMenu() {
  if (UIControl* ui = Ui()) ui->HideMenu();
}

void UIRunLink::FreshScore(float score) {
  if (UIControl* ui = Ui()) ui->FreshScore(score);
}

void UIRunLink::FreshDifficultInfoText(const std::string& info, const glm::vec4& color) {
  if (UIControl* ui = Ui()) ui->FreshDifficultInfoText(info, color);
}

lc::Image* UICatLink::HaQiCdFillImage() {
  UIControl* ui = Ui();
  // Null has two causes, no interface or no fill image set on it, and the caller cannot tell them
  // apart.
  return ui ? ui->HaQiCdFill.Get() : nullptr;
}

void UICatLink::FreshStatusSlider(float MaxPower, float extraPowerPercent, float power,
                                  float Hungry, float Cold) {
  if (UIControl* ui = Ui()) ui->FreshStatusSlider(MaxPower, extraPowerPercent, power, Hungry, Cold);
}

void UICatLink::ShowAvatar() {
  if (UIControl* ui = Ui()) ui->ShowAvatar();
}

void UICatLink::ShowCoin(int num, const glm::vec3& pos) {
  // The panel's interface counts coins in whole numbers while UIControl is handed a float, hence
  // the cast.
  if (UIControl* ui = Ui()) ui->ShowCoin(static_cast<float>(num), pos);
}

// Registration ties each class to the name by which scene data can create it; none of the four has
// fields to fill in.
LC_REGISTER_COMPONENT(PlayRunLink, "PlayRunLink")
LC_REGISTER_COMPONENT(PlayCatLink, "PlayCatLink")
LC_REGISTER_COMPONENT(UIRunLink, "UIRunLink")
LC_REGISTER_COMPONENT(UICatLink, "UICatLink")

#include "sim/DemoMode.h"

#include "data/InfoMgr.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"
#include "resources/ResControl.h"
#include "ui/TitleSceneControl.h"
#include "ui/UIControl.h"

DemoMode& DemoMode::Get() { return lc::Engine::Get().System<DemoMode>(); }

bool DemoMode::Running() {
  if (!lc::Engine::IsRunning()) return false;
  DemoMode* demo = lc::Engine::Get().FindSystem<DemoMode>();
  return demo && demo->active_;
}

void DemoMode::Start() {
  if (active_) return;
  InfoMgr* info = InfoMgr::instance.Get();
  if (!info || !info->SaveInfo) return;
  info->HoldRecord();
  // The first game's tutorial is the player's to read, not the demo's.
  if (info->SaveInfo->playTimes == 0) info->SaveInfo->playTimes = 1;
  active_ = true;
  ending_ = false;
  pilot_ = std::make_unique<Autopilot>();
  if (TitleSceneControl* title = TitleSceneControl::Instance.Get())
    title->StartGame();
  else if (ResControl* res = ResControl::instance.Get())
    res->GoPlayScene();
}

void DemoMode::BeginFrame() {
  if (!active_) return;
  lc::Input& input = lc::Input::Get();
  UIControl* ui = UIControl::instance.Get();
  if (ending_) {
    // The play scene is gone once the title is up: the record can be given back.
    TitleSceneControl* title = TitleSceneControl::Instance.Get();
    if (title && !ui) {
      active_ = ending_ = false;
      pilot_.reset();
      if (InfoMgr* info = InfoMgr::instance.Get()) {
        info->ReleaseRecord();
        title->FreshMoneyText(info->GetMoney());
      }
      title->FreshBestScoreText();
      title->FreshMissionBtn();
    }
    return;
  }
  if (input.pressed() && ui) {
    // The press only ends the demo: no scene may take it as its own.
    input.BeginFrame();
    input.SetStick({0, 0});
    End();
    return;
  }
  if (ui)
    if (lc::GameObject* label = ui->DemoLabel.Get()) label->SetActive(true);
  pilot_->Drive();
  if (pilot_->finished()) End();
}

void DemoMode::End() {
  ending_ = true;
  lc::Input& input = lc::Input::Get();
  input.SetStick({0, 0});
  input.SetButton(lc::kRunButton, false);
  input.SetButton(lc::kHissButton, false);
  if (UIControl* ui = UIControl::instance.Get()) ui->BackToMenu();
}

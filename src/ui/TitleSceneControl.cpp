#include "ui/TitleSceneControl.h"

#include <cmath>
#include <string>

#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

lc::Ref<TitleSceneControl> TitleSceneControl::Instance;

void TitleSceneControl::Awake() {
  Instance = lc::Ref<TitleSceneControl>(this);
  if (ResControl* res = ResControl::instance.Get()) {
    if (AudioBoy* boy = res->PlayASound({"BGM花田曼波波波"}, true, true)) {
      bgmAB = lc::Ref<AudioBoy>(boy);
      boy->Play();
    }
  }
  FreshOrientation();
  if (InfoMgr* info = InfoMgr::instance.Get()) {
    FreshMoneyText(info->GetMoney());
    lc::Ref<TitleSceneControl> self(this);
    info->MoneyChangeEvent.Add([self](InfoMgr*, float money) {
      if (TitleSceneControl* me = self.Get()) me->FreshMoneyText(money);
    });
  }
  if (LanguageControl* language = LanguageControl::instance.Get()) {
    language->GetAllBodyInScene();
    language->FreshLanguage();
  }
}

void TitleSceneControl::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void TitleSceneControl::FreshMoneyText(float money) {
  if (lc::Text* t = MoneyText.Get())
    t->text = std::to_string(static_cast<long long>(std::round(money)));
}

void TitleSceneControl::FreshOrientation() {
  InfoMgr* info = InfoMgr::instance.Get();
  if (!info || !info->SaveInfo) return;
  int code = info->SaveInfo->screenOrientation;
  lc::Screen::SetOrientation(code == lc::Screen::kPortrait ? lc::Screen::kPortrait
                                                           : lc::Screen::kLandscapeLeft);
  lc::Log::Info(std::string("旋转屏幕") + (lc::Screen::orientation() == lc::Screen::kPortrait
                                               ? "Portrait"
                                               : "LandscapeLeft"));
}

void TitleSceneControl::StartGame() {
  if (AudioBoy* boy = bgmAB.Get()) boy->RecyleSelf();
  if (InfoMgr* info = InfoMgr::instance.Get()) info->ClearAllEvent();
  if (ResControl* res = ResControl::instance.Get()) {
    res->ClearSelf();
    res->GoPlayScene();
  }
}

LC_REGISTER_COMPONENT(TitleSceneControl, "TitleSceneControl",
                      .Field("MoneyText", &TitleSceneControl::MoneyText)
                          .Method("StartGame", &TitleSceneControl::StartGame))

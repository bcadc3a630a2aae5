#include "resources/ClickBtnSoundPlay.h"

#include "platform/assets/ComponentRegistry.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

void ClickBtnSoundPlay::Click() {
  ResControl* res = ResControl::instance.Get();
  if (!res) return;
  if (AudioBoy* boy = res->PlayASound(sounds, false, true)) boy->Play();
}

LC_REGISTER_COMPONENT(
    ClickBtnSoundPlay, "ClickBtnSoundPlay",
    .Field("sounds", &ClickBtnSoundPlay::sounds).Method("Click", &ClickBtnSoundPlay::Click))

/*
 * On waking, ties the click of a child button to one clip from a pooled player; with no button or
 * no resource manager, nothing happens.
 */
#include "resources/ClickBtnSoundPlay.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

void ClickBtnSoundPlay::Awake() {
  lc::Button* button = gameObject().GetComponentInChildren<lc::Button>(true);
  if (!button) return;
  // Held as a Ref and looked up at each click, since the listener is stored in the button.
  lc::Ref<ClickBtnSoundPlay> self(this);
  button->onClick.AddListener([self] {
    if (ClickBtnSoundPlay* me = self.Get()) me->Click();
  });
}

void ClickBtnSoundPlay::Click() {
  ResControl* res = ResControl::instance.Get();
  if (!res) return;
  if (AudioBoy* boy = res->PlayASound(sounds, false, true)) boy->Play();
}

LC_REGISTER_COMPONENT(
    ClickBtnSoundPlay, "ClickBtnSoundPlay",
    .Field("sounds", &ClickBtnSoundPlay::sounds).Method("Click", &ClickBtnSoundPlay::Click))

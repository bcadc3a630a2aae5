/*
 * Hooks the particle system's stop in Awake and hands the stopped object to ResControl, doing
 * nothing when there is no particle system or no ResControl.
 */
#include "ui/RecyleSelfOnDisable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "resources/ResControl.h"

void RecyleSelfOnDisable::Awake() {
  lc::ParticleSystem* effect = GetComponent<lc::ParticleSystem>();
  if (!effect) return;
  effect->AddStoppedListener([](lc::ParticleSystem& stopped) {
    if (ResControl* res = ResControl::instance.Get()) res->Reycle(stopped.gameObject());
  });
}

LC_REGISTER_COMPONENT(RecyleSelfOnDisable, "RecyleSelfOnDisable")

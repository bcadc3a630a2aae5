/*
 * Gives the splash back to its pool when its particle system stops; the listener is added in Awake
 * and serves later reuses too.
 */
#include "lanes/RiverSplash.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "resources/ResControl.h"

void RiverSplash::Awake() {
  if (auto* ps = GetComponent<lc::ParticleSystem>())
    ps->AddStoppedListener([this](lc::ParticleSystem&) {
      if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
    });
}

LC_REGISTER_COMPONENT(RiverSplash, "RiverSplash");

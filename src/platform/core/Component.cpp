/*
 * Keeps the enabled flag, the live flag and the World's list of live components in step.
 */
#include "platform/core/Component.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace lc {

Component::~Component() {
  if (live_) World::Get().RemoveLive(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled && !live_ && !destroying_) {
    // Set before the hook runs, so an OnEnable that disables its own component still reaches the
    // branch below and gets its OnDisable.
    live_ = true;
    World::Get().AddLive(*this);
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    World::Get().RemoveLive(*this);
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace lc

/*
 * Turns an object by copying a target transform's rotation each update, taking the main camera as
 * target only when none is set.
 */
#include "platform/render/LookAtMe.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace lc {

void LookAtMe::Update() {
  if (!active) return;
  if (!target) {
    // Taken now, turned from the next frame.
    if (Camera* cam = Camera::main()) target = &cam->transform();
    return;
  }
  Face();
}

void LookAtMe::Face() {
  // Tested again because owners may call this directly: with no target or while inactive, the
  // rotation stays as it was.
  if (Transform* t = target.Get(); t && active) transform().SetRotation(t->rotation());
}

}  // namespace lc

LC_REGISTER_COMPONENT(
    lc::LookAtMe, "LookAtMe",
    .Field("active", &lc::LookAtMe::active).Field("target", &lc::LookAtMe::target));

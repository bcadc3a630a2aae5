/*
 * On each update while active, copies the target's world rotation onto the object; without a
 * target, the update goes to taking the main camera.
 */
#include "ui/LookAtMe.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"

void LookAtMe::Update() {
  if (!active) return;
  if (!target) {
    // Taken now, turned from the next frame.
    if (lc::Camera* cam = lc::Camera::main()) target = &cam->transform();
    return;
  }
  Face();
}

// Tests active again because an owner can call this directly, without passing through Update.
void LookAtMe::Face() {
  if (lc::Transform* t = target.Get(); t && active) transform().SetRotation(t->rotation());
}

LC_REGISTER_COMPONENT(LookAtMe, "LookAtMe",
                      .Field("active", &LookAtMe::active).Field("target", &LookAtMe::target));

#include "ui/LookAtMe.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

bool LookAtMe::TakeMainCamera() {
  lc::Camera* cam = lc::Camera::main();
  if (!cam) return false;
  target = lc::Ref<lc::GameObject>(&cam->gameObject());
  return true;
}

void LookAtMe::Start() {
  if (!target) TakeMainCamera();
}

void LookAtMe::Update() {
  if (!active) return;
  if (lc::GameObject* t = target.Get()) {
    transform().SetRotation(t->transform().rotation());
    return;
  }
  TakeMainCamera();  // turning starts on the next frame
}

LC_REGISTER_COMPONENT(LookAtMe, "LookAtMe",
                      .Field("active", &LookAtMe::active).Field("target", &LookAtMe::target))

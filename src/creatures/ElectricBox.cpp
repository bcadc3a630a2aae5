/*
 * Leaves the timing of a discharge to the animation: enabling starts a random wait, the wait fires
 * the animator's "Start" trigger, and the animation then calls OpenArea and CloseArea, while a
 * life counter ties each wait to the enabling that began it.
 */
#include "creatures/ElectricBox.h"

#include "platform/animation/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "resources/AudioBoy.h"
#include "roles/SceneSounds.h"

namespace {
// Kept once: a box opens every few seconds, and a list built per call means heap work mid-run.
const std::vector<std::string> kArcSound{"电击释放电弧"};
}  // namespace

void ElectricBox::OnEnable() { Born(); }

void ElectricBox::Born() {
  isActive = true;
  ++life_;
  Delay();
  // A box put away in mid-discharge and enabled again must not begin with its shock area on.
  CloseArea();
}

lc::Task ElectricBox::Delay() {
  const int life = life_;
  co_await lc::Delay(lc::Random::Range(0, 3) * 1000);
  // Enabled twice within the wait, a new box has life_ at 2 while the first wait still holds 1, so
  // only the second fires the trigger.
  if (life != life_ || !isActive) co_return;
  if (auto* anim = GetComponent<lc::Animator>()) anim->SetTrigger("Start");
}

void ElectricBox::OpenArea() {
  if (lc::ParticleSystem* ps = PS.Get()) ps->Play();
  if (lc::GameObject* area = Area.Get()) area->SetActive(true);
  if (AudioBoy* boy = SceneSounds::Sound(kArcSound, false, true)) {
    boy->Set3DPosition(nullptr, transform().position());
    boy->Play();
  }
}

void ElectricBox::CloseArea() {
  if (lc::GameObject* area = Area.Get()) area->SetActive(false);
}

void ElectricBox::PlayPs() {
  if (lc::ParticleSystem* ps = PS.Get()) ps->Play();
}

LC_REGISTER_COMPONENT(ElectricBox, "ElectricBox",
                      .Field("Area", &ElectricBox::Area)
                          .Field("PS", &ElectricBox::PS)
                          .Method("OpenArea", &ElectricBox::OpenArea)
                          .Method("CloseArea", &ElectricBox::CloseArea)
                          .Method("PlayPs", &ElectricBox::PlayPs));

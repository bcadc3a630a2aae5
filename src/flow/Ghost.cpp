/*
 * Moves a tinted, shadowless cat along the trail of a kept best run, one stored position per frame
 * of the run being recorded. LateFrame takes the frame number from RunReplay, picks the run at
 * frame 0, holds it until recording stops, and hides the object once the trail has run out. Shown
 * relies on the flag LateFrame sets, so it answers for the last LateFrame.
 */
#include "flow/Ghost.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "flow/BestRuns.h"
#include "flow/RunReplay.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "roles/RunCat.h"
#include "run/RoundControl.h"

namespace {

// Pale and see-through, so it never reads as a second cat to steer.
const glm::vec4 kGhostTint{0.85f, 0.95f, 1.0f, 0.55f};

}  // namespace

Ghost& Ghost::Get() { return lc::Engine::Get().System<Ghost>(); }

Ghost* Ghost::Find() {
  return lc::Engine::IsRunning() ? lc::Engine::Get().FindSystem<Ghost>() : nullptr;
}

lc::GameObject* Ghost::Shown() const {
  lc::GameObject* o = object_.Get();
  return shown_ && o && o->activeSelf() ? o : nullptr;
}

void Ghost::LateFrame(float, float) {
  RunReplay* replay = RunReplay::Find();
  const int64_t k = replay ? replay->KeptFrame() : -1;
  // The ghost is chosen as the run starts: a run kept on its way does not become its own.
  if (k == 0) run_ = BestRuns::Get().ghostOn() ? BestRuns::Get().SameCourse() : nullptr;
  if (k < 0) run_.reset();
  // A trail of 300 positions shows frames 0 to 299; from frame 300 the ghost is hidden, though
  // run_ stays held.
  shown_ = run_ && k >= 0 && size_t(k) < run_->trail.size();
  lc::GameObject* o = object_.Get();
  if (!shown_) {
    if (o && o->activeSelf()) o->SetActive(false);
    return;
  }
  RoundControl* round = RoundControl::Instance.Get();
  RunCat* cat = round ? round->Cat.Get() : nullptr;
  const lc::MeshRenderer* body =
      cat ? cat->gameObject().GetComponentInChildren<lc::MeshRenderer>() : nullptr;
  if (!o) {
    o = &lc::GameObject::Create("Ghost");
    auto& mesh = o->AddComponent<lc::MeshRenderer>();
    // The kept skin comes first, then the current cat's model, then the fixed name.
    mesh.model = !run_->skin.empty() ? run_->skin : body ? body->model : "Cat000";
    mesh.tint = kGhostTint;
    mesh.castShadow = false;
    object_ = lc::Ref<lc::GameObject>(o);
  }
  if (body) o->transform().SetLocalScale(body->transform().lossyScale());
  // The fourth component is the heading in radians about the vertical axis.
  const glm::vec4 at = run_->trail[size_t(k)];
  o->transform().SetPosition(glm::vec3(at));
  o->transform().SetRotation(glm::angleAxis(at.w, glm::vec3(0, 1, 0)));
  if (!o->activeSelf()) o->SetActive(true);
}

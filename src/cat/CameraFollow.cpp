/*
 * Keeps a camera trailing a target and drags a wall along behind it. StartFollow records the
 * target and its gap to the wall, then sets the flag without which FixedUpdate returns at once.
 * Each step re-aims TargetPos, may advance the wall, then eases the camera.
 */
#include "cat/CameraFollow.h"

#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/render/SmoothDamp.h"
#include "roles/RunCat.h"
#include "roles/RunStream.h"

lc::Ref<CameraFollow> CameraFollow::instance;

void CameraFollow::StartFollow() {
  RunStream* run = RunStream::Current();
  RunCat* cat = run ? run->TheCat() : nullptr;
  if (cat) StartFollow(cat->transform());
}

void CameraFollow::StartFollow(lc::Transform& target) {
  if (!instance) instance = this;
  Target = &target;
  // Starts on the target itself, without the offset; the first physics step subtracts it.
  TargetPos = target.position();
  if (lc::Transform* wall = Wall.Get()) wallFix = target.position() - wall->position();
  isActive = true;
}

glm::vec3 CameraFollow::GetFixed() const {
  // The offsets are subtracted, so a y of -12 puts the camera 12 above the target.
  return lc::Screen::orientation() == lc::Screen::kLandscapeLeft ? LandSpaceLeftFixedVector3
                                                                 : PortraitFixedVector3;
}

void CameraFollow::FixedUpdate() {
  if (!isActive) return;
  lc::Transform* target = Target.Get();
  if (!target) return;
  const glm::vec3 p = target->position();
  // Last step's aim, copied before TargetPos is overwritten, because the wall test below needs it.
  const glm::vec3 q = TargetPos;
  _fixed = GetFixed();
  if (p - q != _fixed) TargetPos = p - _fixed;
  // True when the target gained z: with offset 6.5 and old aim 3.5, moving from 10 to 10.2 gives
  // 6.7.
  if (p.z - q.z > _fixed.z)
    if (lc::Transform* wall = Wall.Get()) {
      glm::vec3 w = wall->position();
      // With wallFix.z 4, a target at 10.2 pulls the wall to 6.2, unless it is already further on.
      w.z = std::max(w.z, p.z - wallFix.z);
      wall->SetPosition(w);
    }
  transform().SetPosition(lc::SmoothDamp(transform().position(), TargetPos, velocity, smoothTime,
                                         std::numeric_limits<float>::infinity(),
                                         lc::Time::Get().fixedDeltaTime));
}

LC_REGISTER_COMPONENT(CameraFollow, "CameraFollow",
                      .Field("Target", &CameraFollow::Target)
                          .Field("Wall", &CameraFollow::Wall)
                          .Field("smoothTime", &CameraFollow::smoothTime)
                          .Field("PortraitFixedVector3", &CameraFollow::PortraitFixedVector3)
                          .Field("LandSpaceLeftFixedVector3",
                                 &CameraFollow::LandSpaceLeftFixedVector3)
                          .Field("StickFixedAngle", &CameraFollow::StickFixedAngle)
                          .Field("isActive", &CameraFollow::isActive));

/*
 * Turns body animation requests into clips on a skeletal figure. SetAnimation picks the clip and
 * PlayAnimation wipes the skeleton before starting it; a knock-out or sinking also starts a task
 * that moves an object every frame. The billboard flag and the tint outlast the request that
 * changed them, so Born puts both back.
 */
#include "cat/Cat_MaoDie.h"

#include "platform/animation/SkeletonAnimation.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"

Cat_MaoDie::Cat_MaoDie() { PushPower = 120; }

void Cat_MaoDie::Born() {
  CatControl::Born();
  if (lc::LookAtMe* billboard = lookAtMe.Get()) billboard->active = true;
  if (lc::SkeletonAnimation* sk = skAnima.Get()) sk->SetColor({1, 1, 1, 1});
}

void Cat_MaoDie::Update() {
  CatControl::Update();
  if (lc::LookAtMe* billboard = lookAtMe.Get()) billboard->Face();
}

// Clears every track, not just `index`, so nothing of the previous clip shows through; asking for
// the clip already playing restarts it.
void Cat_MaoDie::PlayAnimation(const std::string& name, bool loop, int index) {
  StopAnimation();
  if (lc::SkeletonAnimation* sk = skAnima.Get()) sk->SetAnimation(index, name, loop);
}

bool Cat_MaoDie::checkAnimationName(const std::string& name, int index) const {
  lc::SkeletonAnimation* sk = skAnima.Get();
  const lc::TrackEntry* entry = sk ? sk->GetCurrent(index) : nullptr;
  return entry && entry->animationName() == name;
}

void Cat_MaoDie::StopAnimation() {
  if (lc::SkeletonAnimation* sk = skAnima.Get()) {
    sk->ClearTracks();
    sk->SetToSetupPose();
  }
}

// Idle, run and walk are skipped when already on track 0, so repeated requests do not throw them
// back to their first frame; the other clips restart each time.
void Cat_MaoDie::SetAnimation(CatAnimationEnum animaEnum, bool) {
  switch (animaEnum) {
    case CatAnimationEnum::Idle:
      if (!checkAnimationName("idle", 0)) PlayAnimation("idle", true, 0);
      break;
    case CatAnimationEnum::DeadbyCar:
      PlayAnimation("die", false, 0);
      break;
    case CatAnimationEnum::Run:
      if (!checkAnimationName("run", 0)) PlayAnimation("run", true, 0);
      break;
    case CatAnimationEnum::Walk:
      if (!checkAnimationName("walk", 0)) PlayAnimation("walk", true, 0);
      break;
    case CatAnimationEnum::Rise:
    case CatAnimationEnum::BeEat:
      PlayAnimation("fall", true, 0);
      break;
    case CatAnimationEnum::KnockOut:
      // Off before the spin starts, or Face would keep turning the figure back to the camera.
      if (lc::LookAtMe* billboard = lookAtMe.Get()) billboard->active = false;
      PlayAnimation("hit", false, 0);
      RotateTask();
      break;
    case CatAnimationEnum::Sink:
      PlayAnimation("hit", false, 0);
      SinkTask();
      break;
    case CatAnimationEnum::StarveToDead:
      AnimaTrigger("StarveToDead");
      PlayAnimation("die", false, 0);
      break;
    case CatAnimationEnum::KnockBlock:
      PlayAnimation("hit", false, 0);
      break;
    case CatAnimationEnum::ShockToDead:
      PlayAnimation("die", false, 0);
      if (lc::SkeletonAnimation* sk = skAnima.Get()) sk->SetColor({0, 0, 0, 1});
      break;
    // A hiss leaves the current body clip running.
    case CatAnimationEnum::Haqi:
      break;
  }
}

// At 480 degrees per second, a 0.02 s frame turns the figure 9.6 degrees. The loop has no exit
// condition and relies on the token to end it.
lc::Task Cat_MaoDie::RotateTask() {
  lc::CancellationToken token = cts.Token();
  while (true) {
    lc::GameObject* figure = skAnima ? &skAnima->gameObject() : &gameObject();
    figure->transform().Rotate({0, _rotateSpeed * lc::Time::Get().deltaTime, 0});
    co_await lc::NextFrame(token);
  }
}

// Lowers the cat's whole object, not just the figure: 3 m/s over 0.02 s is 0.06 m.
lc::Task Cat_MaoDie::SinkTask() {
  lc::CancellationToken token = cts.Token();
  while (true) {
    transform().Translate({0, -_skinSpeed * lc::Time::Get().deltaTime, 0}, true);
    co_await lc::NextFrame(token);
  }
}

LC_REGISTER_COMPONENT(Cat_MaoDie, "Cat_MaoDie",
                      .Base("CatControl")
                          .Field("skAnima", &Cat_MaoDie::skAnima)
                          .Field("lookAtMe", &Cat_MaoDie::lookAtMe)
                          .Field("_rotateSpeed", &Cat_MaoDie::_rotateSpeed)
                          .Field("_skinSpeed", &Cat_MaoDie::_skinSpeed));

// CatAnimationEnum: the body animations the cat's behaviour asks for. Each skin maps a request
// to what it can show (triggers of a state machine, or named skeletal animations).
#pragma once

enum class CatAnimationEnum : int {
  Idle = 0,
  DeadbyCar = 1,
  Run = 2,
  Walk = 3,
  Rise = 4,
  KnockOut = 5,
  Sink = 6,
  StarveToDead = 7,
  KnockBlock = 8,
  ShockToDead = 9,
  BeEat = 10,
  Haqi = 11,
};

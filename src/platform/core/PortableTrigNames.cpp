// The C library's float trigonometry, defined from lc::trig so that every caller in a
// program that links the engine (the game, GLM, the physics library) gets the same bits on
// every platform. This file is built without the precompiled headers and includes no C
// library header: the C library's own declarations differ in their exception
// specifications between platforms, and the definitions here must match none of them.
#include "platform/core/PortableTrig.h"

extern "C" {
float sinf(float x) { return lc::trig::Sin(x); }
float cosf(float x) { return lc::trig::Cos(x); }
void sincosf(float x, float* s, float* c) { lc::trig::SinCos(x, s, c); }
float tanf(float x) { return lc::trig::Tan(x); }
float asinf(float x) { return lc::trig::Asin(x); }
float acosf(float x) { return lc::trig::Acos(x); }
float atanf(float x) { return lc::trig::Atan(x); }
float atan2f(float y, float x) { return lc::trig::Atan2(y, x); }
}

// Trigonometry that gives the same bits on every platform the game runs on.
//
// A recording made on the desktop must replay exactly in the browser build, but the C
// libraries there disagree in the last bit of sinf, cosf, tanf, atan2f, acosf and friends
// (only those: their exp, log, pow and sqrt agree), and one differing bit in a heading
// grows into a different run within seconds. These functions compute in double precision
// with nothing but IEEE-exact operations (+, -, *, /, sqrt and integer arithmetic), so every
// platform gets the same result, rounded correctly to float in all but vanishingly rare cases.
//
// PortableTrigNames.cpp also defines the C library's float names (sinf, cosf, sincosf, tanf,
// asinf, acosf, atanf, atan2f) from these. A program that links the engine therefore routes
// every float call to them: the game's own code, GLM's quaternions and the physics library
// (whose shared object the desktop loads at run time) alike. The double versions stay the C
// library's: nothing the simulation keeps is computed in double.
#pragma once

namespace lc::trig {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float* sinOut, float* cosOut);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);

}  // namespace lc::trig

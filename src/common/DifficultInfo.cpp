/*
 * Builds the difficulty tiers as plain values through one shared helper. From the first tier to
 * the last the ordinary drop factor falls from 1.5 to 1 while the debuff factor climbs from 0.5 to
 * 1, and hippos appear from the third tier on.
 */
#include "common/DifficultInfo.h"

namespace {
// Arguments go by position and neighbours share types (two intervals, then three floats), so a
// swapped pair still compiles.
DifficultInfo Make(const char* title, glm::vec4 color, FloatInterval carSpeed,
                   FloatInterval carInterval, int maxDog, float dogDelay, FloatInterval wood,
                   float drop, float debuffDrop, float heMa) {
  DifficultInfo d;
  d.Title = title;
  d.TitleColor = color;
  d.CarSpeedRange = carSpeed;
  d.CarBornIntervalRange = carInterval;
  d.MaxDog = maxDog;
  d.DogCreateDelay = dogDelay;
  d.WoodSpeed = wood;
  d.ItemDropFixed = drop;
  d.DebuffItemDropFixed = debuffDrop;
  d.HeMaRate = heMa;
  return d;
}
}  // namespace

DifficultInfo MakeEasyDifficult() {
  return Make("简单", {1, 1, 1, 1}, {8, 18}, {4.5f, 6}, 1, 6, {3, 8}, 1.5f, 0.5f, 0);
}
DifficultInfo MakeMiddleDifficult() {
  return Make("中等", {1, 0.92156863f, 0.015686275f, 1}, {10, 20}, {3, 5}, 1, 6, {3, 8}, 1.4f, 0.6f,
              0);
}
DifficultInfo MakeHardDifficult() {
  return Make("困难", {1, 0, 0, 1}, {12, 24}, {2.5f, 4}, 2, 5, {3, 10}, 1.3f, 0.7f, 0.5f);
}
DifficultInfo MakeNightMareDifficult() {
  return Make("噩梦", {1, 0, 0, 1}, {12, 30}, {2, 4}, 3, 4, {3, 10}, 1.2f, 0.8f, 0.5f);
}
DifficultInfo MakeISeeYouDifficult() {
  return Make("我看见你了", {0, 0, 1, 1}, {12, 36}, {1.5f, 3.5f}, 3, 3, {3, 12}, 1, 1, 0.5f);
}

// DifficultInfo: one difficulty tier of a run. The run controller builds the five tiers at
// construction and picks the one in force from the score; roads, dogs, rivers and the pick-up
// tables read it for speeds, intervals, dog counts and drop factors.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "common/FloatInterval.h"

struct DifficultInfo {
  std::string Title;                   ///< label key of the tier's name
  glm::vec4 TitleColor{1, 1, 1, 1};    ///< r, g, b, a
  FloatInterval CarSpeedRange;         ///< m/s, drawn once per road lane activation
  FloatInterval CarBornIntervalRange;  ///< seconds between two cars of a road lane
  int MaxDog = 0;                      ///< most dogs alive at once
  float DogCreateDelay = 0;            ///< seconds between dog spawns in a ground area
  FloatInterval WoodSpeed;             ///< m/s of a river lane's wood
  float ItemDropFixed = 1;             ///< drop factor of ordinary pick-ups
  float DebuffItemDropFixed = 1;       ///< drop factor of poop and the snack bag
  float HeMaRate = 0;                  ///< chance a river creature is a hippo
};

/// The five tiers of a run, lowest first: Easy, Middle, Hard, NightMare, ISeeYou.
DifficultInfo MakeEasyDifficult();
DifficultInfo MakeMiddleDifficult();
DifficultInfo MakeHardDifficult();
DifficultInfo MakeNightMareDifficult();
DifficultInfo MakeISeeYouDifficult();

/// The tier in force in the current run; nullptr when no run has one. The run defines it (its
/// controller holds the tier), so a record here reads it without reaching up to the run.
const DifficultInfo* TierInForce();

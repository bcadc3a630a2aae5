// Course: where a run's lanes come from. A normal run lays its lanes from the game's one random
// stream, so they follow from everything drawn before them, the player's play included. A run
// on a course (the daily challenge) starts the game's stream from the course's seed and lays
// every block of lanes from a stream of its own, seeded by the course and the block's number:
// its lanes are the same whatever the player does and whatever the save holds, on every machine.
//
// A course is armed before the play scene loads and begins with that load; it lasts through
// "play again" and ends when the title loads. The death screen's replay begins its run's course
// again from the kept start (RunReplay.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/app/EngineSystem.h"

class Course : public lc::EngineSystem {
 public:
  /// The running engine's course keeper, made on first use.
  static Course& Get();
  /// The keeper if the running engine has one.
  static Course* Find();
  /// The seed of the course the running run lays its lanes from; 0 for a normal run.
  static uint64_t Seed();
  /// The date ("2027-01-04") of the daily challenge being played; empty in any other run.
  static const std::string& Daily();

  /// The next play scene to load plays the course of `seed` (not 0); `daily` names its day.
  void Arm(uint64_t seed, const std::string& daily);
  /// Every scene load, before the scene is built. `replay`: the run is a kept one played again,
  /// which begins its own course.
  void Loading(const std::string& key, bool replay);
  /// Starts the course's lanes from their first block (the game's stream is left alone).
  void Begin(uint64_t seed, const std::string& daily);

  /// A scene key for a normal run that starts from `random` in the game's stream with
  /// `fixedTimeOwed` seconds of fixed steps owed ("Run:<random>:<owed>"), as a kept run did: a
  /// recording keeps the key, so that its replay starts the run the same way.
  static std::string StartKey(uint64_t random, float fixedTimeOwed);
  /// Arms the start of such a key for the next play scene; false for any other key.
  bool ArmStartKey(const std::string& key);

  /// While one lives, the lanes being laid draw from block `n` of the course's stream, and the
  /// game's stream goes on afterwards as if nothing had been drawn. Does nothing without a
  /// course.
  class Block {
   public:
    Block();
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

   private:
    bool active_ = false;
    uint64_t saved_ = 0;
  };

 private:
  uint64_t armed_ = 0, seed_ = 0;
  std::string armedDaily_, daily_;
  uint64_t block_ = 0;  ///< the next block to lay
  bool startArmed_ = false;
  uint64_t startRandom_ = 0;
  float startOwed_ = 0;
};

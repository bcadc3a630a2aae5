// BestRuns: the player's five best runs kept past the session, so that they can be listed on
// the title, watched again with the death screen's replay, and raced as a ghost. Each keeps
// what its replay needs (the start, the input tape and the frame lengths, RunReplay.h) and,
// frame by frame, where the cat was, for the ghost (Ghost.h). The daily challenge's best run of
// the day is kept beside them.
//
// They live in a file of their own beside the save ("BestRuns.json"), written atomically like
// the save. The file is bounded: a run whose keeping would pass kMaxRunBytes is not kept, and a
// file larger than kMaxFileBytes is not read. A file that cannot be read is kept aside as
// "BestRuns.json.corrupt" and the list starts empty; the save is never touched.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "flow/RunReplay.h"
#include "platform/app/EngineSystem.h"

struct BestRun {
  float score = 0;    ///< metres
  std::string date;   ///< the day it was played, "2027-01-04"
  std::string death;  ///< the label key of its cause of death ("被撞飞")
  std::string skin;   ///< the cat it was played with
  RunReplay::Kept run;
  /// Per kept frame from the load frame: the cat's drawn position (metres) and heading (yaw,
  /// radians).
  std::vector<glm::vec4> trail;

  /// Another run starting from this one's start plays the same course: the daily challenge
  /// of the same day, or the same start of the game's random stream (a replayed seed).
  bool SameCourse(uint64_t random, uint64_t course) const;
};

class BestRuns : public lc::EngineSystem {
 public:
  static constexpr const char* kFileName = "BestRuns.json";
  static constexpr size_t kKept = 5;
  /// Keeping one run may take this much of the file; a longer one is not kept.
  static constexpr size_t kMaxRunBytes = size_t(3) << 20;
  static constexpr size_t kMaxFileBytes = (kKept + 1) * kMaxRunBytes + 4096;

  /// The running engine's keeper, made on first use; it reads the file then.
  static BestRuns& Get();
  static BestRuns* Find();
  static std::string FilePath();

  /// Best first, at most kKept.
  const std::vector<std::shared_ptr<const BestRun>>& runs() const { return runs_; }
  /// The daily challenge's best run of `date`; null when there is none.
  std::shared_ptr<const BestRun> DailyBest(const std::string& date) const;
  /// The best kept run on the course of the run being played; null when there is none.
  std::shared_ptr<const BestRun> SameCourse() const;

  /// The death screen of a run that scored `score` came up with `death` as its cause: the run
  /// is kept when it is among the five best or the day's best daily run, and the file saved.
  /// True when it was kept.
  bool RunEnded(float score, const std::string& death);
  /// The next load of the play scene plays kept run `index` (best first).
  bool Watch(size_t index);

  /// The ghost setting: the best run on the course shows as a ghost (on until turned off).
  bool ghostOn() const { return ghostOn_; }
  /// Sets it and saves the file.
  void SetGhostOn(bool on);

  /// Reads the file again (the keeper reads it once when made).
  void Load();
  /// Reads a file of best runs as Load does, into `runs` (best first) and `daily`; false with a
  /// reason for a file that cannot be used.
  static bool ReadFile(const std::string& path, std::vector<std::shared_ptr<const BestRun>>& runs,
                       std::shared_ptr<const BestRun>& daily, bool& ghostOn, std::string& error);
  /// Writes the file; false with a reason.
  bool Save(std::string& error) const;
  /// Writes a file of best runs as Save does, from `runs` (best first) and `daily`.
  static bool WriteFile(const std::string& path,
                        const std::vector<std::shared_ptr<const BestRun>>& runs,
                        const std::shared_ptr<const BestRun>& daily, bool ghostOn,
                        std::string& error);

  int Order() const override { return 40; }  // after the frame's play, before the ghost
  void LateFrame(float dt, float unscaledDt) override;

 private:
  std::vector<std::shared_ptr<const BestRun>> runs_;
  std::shared_ptr<const BestRun> daily_;  ///< the latest day's best daily run
  std::vector<glm::vec4> trail_;          ///< the run being kept
  bool ghostOn_ = true;
  bool loaded_ = false;
};

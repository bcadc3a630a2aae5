// Daily: the daily challenge, one course a day that is the same for every player. Its seed comes
// from the date alone, so two machines on one day lay the same lanes; the title's button plays
// today's, `--daily DATE` a given day's. The tutorial never opens in it, and its best run of the
// day is kept beside the five best (BestRuns.h), with a ghost of it in the next try.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace Daily {

/// "2027-01-04" for that day.
std::string DateKey(const lc::DateTime& day);
/// The day of a "YYYY-MM-DD" text, when it is a real date.
std::optional<lc::DateTime> ParseDate(const std::string& text);
/// The course seed of a day: the same for everyone, never 0.
uint64_t Seed(const std::string& dateKey);
/// Today, by the game's clock.
std::string Today();
/// Arms the course of `dateKey` for the next play scene.
void Arm(const std::string& dateKey);

/// What the programs' `--daily DATE` goes to after the title, as a scene key ("Daily:DATE"), so
/// that a recording of it (which keeps the scene gone to) plays the same day's course again.
std::string SceneKey(const std::string& dateKey);
/// The day of such a key; none for any other key.
std::optional<std::string> FromSceneKey(const std::string& key);
/// For a daily key or a run's start key (Course::StartKey): arms it and loads the play scene.
/// False, doing nothing, for any other key.
bool LoadsPlay(const std::string& key);
/// Goes from the title to `key`: as LoadsPlay, or else the scene of that key.
void LoadScene(const std::string& key);

}  // namespace Daily

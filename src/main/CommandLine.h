// CommandLine: what the two programs (the game and the simulator) share in reading their
// arguments: strict number parsing with ranges, and finding the assets folder. Every value is
// parsed whole ("12abc", "1e20" for a count, "-5" for a time are refused) so that a typo stops
// the program with a reason instead of running with a value it made up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lc::cli {

/// A whole number written in decimal digits only, within [min, max].
std::optional<uint64_t> ParseWhole(const std::string& text, uint64_t min, uint64_t max);
/// A finite decimal number within [min, max] (seconds, say).
std::optional<double> ParseNumber(const std::string& text, double min, double max);

/// The assets folder: `flag` (--assets) if given, else $LANECAT_ASSETS, else the folder that
/// sits beside the executable: <bin>/../share/lanecat when installed, <build>/assets in a
/// build tree. Empty with the reason in `error` when the chosen folder holds no assets.
std::string FindAssets(const std::string& flag, std::string& error);

/// True when `root` holds a scene of that key.
bool HasScene(const std::string& root, const std::string& key);

}  // namespace lc::cli

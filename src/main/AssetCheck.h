// AssetCheck: what `lanecat-sim --check-assets` does for content authors and the damage tests.
// It reads every asset of every kind as the game would (most kinds are otherwise read only when
// the game first needs them), and then checks what no single loader sees: that every template,
// model, sprite, clip, animator, skeleton and label a file names exists and is of its kind, that
// the files the game cannot start without are there, that no object names a key twice, and that
// sizes, speeds, times and masses are not negative. One line for each problem, naming the file
// and the field.
#pragma once

#include <string>

namespace lc::cli {

/// Checks the assets under `root`; prints each problem and a summary line to stderr. Returns
/// the exit status: 0 when there is none, 1 otherwise.
int CheckAssets(const std::string& root);

}  // namespace lc::cli

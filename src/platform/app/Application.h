// Application: process-level requests of the game: the frame-rate target, opening a web
// address in the system browser, quitting, the languages the system's user prefers, and
// stopping on an error the game cannot go on from (data it needs to boot is unusable), which
// the program then shows and exits non-zero.
#pragma once

#include <string>
#include <vector>

namespace lc {

class Application {
 public:
  /// -1 leaves the platform's default.
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void OpenURL(const std::string& url);
  /// A short shake of the player's gamepad where it can (`strength` 0..1); false otherwise.
  static bool Rumble(float strength, int milliseconds);
  static void Quit();
  /// The user's preferred languages, most preferred first, as lower-case ISO 639 codes ("en",
  /// "zh"), from the system's locale settings; empty when the system names none.
  static std::vector<std::string> PreferredLanguages();
  /// Logs `message` as an error and keeps the first such message; the program shows it and
  /// stops (the simulator at once, the desktop game on an error screen).
  static void Fail(const std::string& message);
  /// The message of the first Fail since the engine started; empty when none.
  static const std::string& failure();
};

}  // namespace lc

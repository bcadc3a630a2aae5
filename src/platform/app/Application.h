// Application: process-level requests of the game: the frame-rate target and opening a web
// address in the system browser.
#pragma once

#include <string>

namespace lc {

class Application {
 public:
  /// -1 leaves the platform's default.
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void OpenURL(const std::string& url);
  static void Quit();
};

}  // namespace lc

// Defaults for every test process, whoever starts it (ctest, an IDE, the binary by hand): no
// window system or sound device is needed, and neither Mesa's shader cache nor the game's clip
// cache is written into the home folder (test processes share one clip cache in the temporary
// folder instead). A value already set in the environment wins, except the system's languages:
// every test starts on a system that names none, so a first start keeps the default language
// wherever the suite runs (a test of the first start's language sets its own).
#include <cstdlib>
#include <filesystem>

namespace {
const bool kDefaultsSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  ::unsetenv("LANG");
  ::unsetenv("LANGUAGE");
  std::error_code ec;
  const std::filesystem::path clips = std::filesystem::temp_directory_path(ec) / "lanecat-test-clips";
  if (!ec) ::setenv("LANECAT_CACHE_DIR", clips.c_str(), 0);
  return true;
}();
}  // namespace

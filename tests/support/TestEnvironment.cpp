// Defaults for every test process, whoever starts it (ctest, an IDE, the binary by hand): no
// window system or sound device is needed, and Mesa writes no shader cache into the home folder.
// A value already set in the environment wins.
#include <cstdlib>

namespace {
const bool kDefaultsSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  return true;
}();
}  // namespace

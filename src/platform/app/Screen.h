// Screen: the size and orientation of the game's screen in pixels. The game switches between
// landscape (1280x720 window here) and portrait (720x1280). Orientation codes follow the
// phone platforms: 1 portrait, 3 landscape turned counter-clockwise.
#pragma once

namespace lc {

class Screen {
 public:
  static constexpr int kPortrait = 1;
  static constexpr int kLandscapeLeft = 3;
  /// Longest side of a screen the game takes (pixels); larger sizes are refused where read.
  static constexpr int kMaxSide = 16384;

  static int width();
  static int height();
  static float dpi();
  static int orientation();
  /// Switches orientation; the size swaps to match and the backend is told.
  static void SetOrientation(int orientation);
  /// Set by a backend when its drawable size changes.
  static void SetSize(int width, int height);
};

}  // namespace lc

// DesktopBackend: the backend of the desktop game: an SDL window with an OpenGL 3.3 core
// context (vsync, resizable, F11 for fullscreen), real frame timing paced to the frame-rate
// target, keyboard, mouse, touch and gamepad input through the InputMapper, focus (lost also when
// minimised or sent to the background) and the keyboard's presence reported to Input, and
// screenshots to PNG. It runs under Xvfb with Mesa's software GL and with SDL's "offscreen" video
// driver (EGL, no X server). The world is drawn by the RenderSystem, which it makes at start so
// that every frame is cleared and drawn.
#pragma once

#include <memory>
#include <string>

#include "platform/app/Backend.h"

namespace lc {

struct DesktopOptions {
  std::string title = "lanecat";
  /// Saves a PNG of the frame at `screenshotAt` and then asks the engine to quit; empty: never.
  std::string screenshotPath;
  double screenshotAt = 0;  ///< seconds of unscaled game time since start
  bool vsync = true;
  bool fullscreen = false;
  /// Above 0: every frame counts as this many seconds however long it took, and frames are not
  /// paced (reproducible screenshots, benchmarks).
  float fixedFrameSeconds = 0;
  /// Holds frames to the frame-rate target (FramePacer); off where the host drives the frames
  /// (a browser's animation frames).
  bool pace = true;
  /// Asks for an OpenGL ES 3.0 context instead of desktop GL 3.3 core (what phones have).
  bool gles = false;
};

std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options);

/// Reads the current frame's back buffer (the GL context must be current) and writes it as a
/// PNG of `width` x `height`. False with a reason on failure.
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error);

}  // namespace lc

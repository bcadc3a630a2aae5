// GlFixture: the real desktop backend on SDL's offscreen driver, run once on desktop GL 3.3 core
// and once on GL ES 3.0 (the test parameter, the shaders' two dialects), with a read-back of
// what was drawn. A case is skipped where no GL context can be made.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/backend/DesktopBackend.h"

namespace lc::test {

/// A frame read back from the screen.
struct FramePixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  /// A pixel by screen coordinates, origin bottom-left (as widgets and WorldToScreenPoint have
  /// them); clamped to the frame.
  glm::ivec3 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(height - 1 - y, 0, height - 1);
    const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
  glm::ivec3 At(glm::vec3 screen) const { return At(int(screen.x), int(screen.y)); }
};

class GlFixture : public ::testing::TestWithParam<bool> {
 protected:
  /// A 640×360 landscape engine on the backend; `options` may carry a case's own settings.
  /// Skips the case when no GL context can be made.
  void StartDesktop(DesktopOptions options = {}) {
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(640, 360);
    options.vsync = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.gles = GetParam();
    std::string err;
    if (!Engine::Get().Init(MakeDesktopBackend(options), {}, err)) GTEST_SKIP() << "no GL: " << err;
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    Screen::SetSize(1280, 720);
  }
  /// A PNG path of this process: ctest runs the core and ES cases side by side.
  std::string TempPng(const std::string& name) const {
    return (std::filesystem::temp_directory_path() /
            ("lanecat-gl-" + std::to_string(::getpid()) + "-" + name + (GetParam() ? "-es" : "-core") +
             ".png"))
        .string();
  }
  /// Saves the back buffer under `name` and reads it back; draw the frame first.
  FramePixels ReadBack(const std::string& name) const {
    FramePixels pic;
    std::string err, path = TempPng(name);
    EXPECT_TRUE(SaveFramebufferPng(path, Screen::width(), Screen::height(), err)) << err;
    int comp = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &comp, 3)) {
      pic.rgb.assign(data, data + size_t(pic.width) * size_t(pic.height) * 3);
      stbi_image_free(data);
    }
    return pic;
  }
};

}  // namespace lc::test

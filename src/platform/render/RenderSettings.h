// RenderSettings: the look of the scene as a whole: ambient light, distance fog toward the far
// end of the view, and how dark blob shadows are. A scene carries one on any object; the
// renderer uses the first enabled one, and built-in defaults without it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class RenderSettings : public Component {
 public:
  glm::vec4 ambientColor{0.55f, 0.6f, 0.7f, 1.0f};
  bool fog = true;
  /// Alpha 0: the main camera's background colour, so far things fade into the sky.
  glm::vec4 fogColor{0, 0, 0, 0};
  float fogStart = 30.0f;        ///< metres in front of the camera where fog begins
  float fogEnd = 90.0f;          ///< metres where it hides everything
  float shadowStrength = 0.45f;  ///< 0..1, darkness of a blob shadow's centre

  /// The first enabled settings, or nullptr.
  static RenderSettings* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

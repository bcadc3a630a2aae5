// RenderSettings: the look of the scene as a whole: ambient light, distance fog toward the far
// end of the view, and shadows: a shadow map from the sun over the part of the world in view
// (soft-edged, cast by every mesh renderer with castShadow), or, where that is off or not to be
// had, round blob shadows under the objects. A scene carries one on any object; the renderer
// uses the first enabled one, and the same defaults without it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class RenderSettings : public Component {
 public:
  glm::vec4 ambientColor{0.5f, 0.55f, 0.65f, 1.0f};
  bool fog = true;
  /// Alpha 0: the main camera's background colour, so far things fade into the sky.
  glm::vec4 fogColor{0, 0, 0, 0};
  float fogStart = 30.0f;        ///< metres in front of the camera where fog begins
  float fogEnd = 90.0f;          ///< metres where it hides everything
  float shadowStrength = 0.65f;  ///< 0..1: share of the sunlight a shadow takes away
  /// A shadow map instead of blobs. It costs about as much as the rest of the frame on
  /// software GL (see the Render/ benchmarks), so scenes ask for it.
  bool shadowMap = false;
  float shadowDistance = 28.0f;  ///< metres: half the side of the shadowed square in view

  /// The first enabled settings, or nullptr.
  static RenderSettings* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

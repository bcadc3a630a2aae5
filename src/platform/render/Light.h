// Light: the sun of the scene, a directional light shining along its transform's +Z. The
// renderer uses the first enabled one; without any, a default sun from above and behind the
// viewer lights the world. Ambient light, fog and shadow strength are in RenderSettings.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;

  /// The first enabled light, or nullptr.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc

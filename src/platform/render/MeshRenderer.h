// MeshRenderer: draws a model of assets/Models/<name>.json (coloured boxes, cylinders and
// spheres placed in the object's space) at the object's world placement. Objects sharing a
// model are drawn instanced. `tint` multiplies the model's colours; a colour override replaces
// them all (the electrocuted cat turns black).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace lc {

class MeshRenderer : public Component {
 public:
  std::string model;
  glm::vec4 tint{1, 1, 1, 1};
  bool useColorOverride = false;
  glm::vec4 colorOverride{0, 0, 0, 1};
  bool castShadow = true;
};

}  // namespace lc

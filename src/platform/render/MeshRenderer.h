// MeshRenderer: draws a model of assets/Models/<name>.json (coloured boxes, cylinders and
// spheres placed in the object's space) at the object's world placement. Objects sharing a
// model are drawn instanced. `tint` multiplies the model's colours; a colour override replaces
// them all (the electrocuted cat turns black). It registers with the RenderSystem while enabled.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace lc {

class Model;

class MeshRenderer : public Component {
 public:
  std::string model;  ///< name of a model of assets/Models
  glm::vec4 tint{1, 1, 1, 1};
  bool useColorOverride = false;
  glm::vec4 colorOverride{0, 0, 0, 1};
  bool castShadow = true;  ///< a blob shadow on the ground below the object

  /// The model named by `model`, looked up again whenever the name changes; nullptr if none.
  Model* ResolvedModel();
  /// Uses a model made in code (tests, generated shapes); `model` is ignored while set.
  void SetModel(Model* m) { explicit_ = m; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Model* explicit_ = nullptr;
  Model* resolved_ = nullptr;
  std::string resolvedName_;
  bool resolvedOnce_ = false;
};

}  // namespace lc

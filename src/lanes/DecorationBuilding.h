// DecorationBuilding: a background building of a ground area's side rows. Each time it is
// enabled it sinks its body by a random 1 to MaxHeight metres, so rows of the same nine models
// look varied. DecorationBuildingPos is a marker in a template that holds one randomly drawn
// decoration building while it is active and gives it back when it is disabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class DecorationBuilding : public lc::Component {
 public:
  int MaxHeight = 0;            ///< greatest sinking depth, metres (template)
  lc::Ref<lc::Transform> Body;  ///< the visible body moved down (template)

  void OnEnable() override;
};

class DecorationBuildingPos : public lc::Component {
 public:
  lc::Ref<DecorationBuilding> db;  ///< the building on this marker while it is active

  void OnEnable() override;
  void OnDisable() override;
};

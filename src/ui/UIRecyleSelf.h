// UIRecyleSelf: lets a pooled interface object give itself back when it has done its job. The
// object's own animation or widgets call BeRecyle; no game code does.
#pragma once

#include "platform/core/Component.h"

class UIRecyleSelf : public lc::Component {
 public:
  /// Gives this object back to the pools.
  void BeRecyle();
};

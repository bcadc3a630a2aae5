// RunArea: a ground area as the run controller reads it: a lane of the stream with the point
// where its dogs appear. The ground-area lane derives from it; the cat reports the area it is
// in, which drives dog spawning.
#pragma once

#include "lanes/LineBase.h"
#include "platform/core/Transform.h"

class RunArea : public LineBase {
 public:
  lc::Ref<lc::Transform> DogCreatePos;  ///< where new dogs appear (template)
};

// Teleport: the mouth of a pipe in a ground area. When the cat's body enters the pipe's trigger
// volume it comes out at the pipe's exit, and the passage counts for the pipe mission. Dogs and
// everything else ignore pipes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class Teleport : public lc::Component {
 public:
  lc::Ref<lc::Transform> EndPos;  ///< the pipe's exit (template)

  void OnTriggerEnter(lc::Collider& other) override;
  /// The tags its trigger hooks read.
  static constexpr lc::TriggerTags<Teleport, 1> kTriggerTags{{"Cat"}};
};

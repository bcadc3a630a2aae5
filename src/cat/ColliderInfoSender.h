// ColliderInfoSender: sits on one volume of a larger object (a car's look-ahead box, the cat's
// hit box) and republishes that volume's contacts as events, so the owner can tell several
// volumes of its own apart. Handlers get the relay and the other volume (or the collision).
#pragma once

#include "common/Event.h"
#include "platform/core/Component.h"

namespace lc {
class Collider;
struct Collision;
}  // namespace lc

class ColliderInfoSender : public lc::Component {
 public:
  Event<ColliderInfoSender&, lc::Collider&> TriggerInfo;           ///< a trigger contact begins
  Event<ColliderInfoSender&, lc::Collider&> TriggerStayInfo;       ///< ... lasts a physics step
  Event<ColliderInfoSender&, lc::Collider&> TriggerExitInfo;       ///< ... ends
  Event<ColliderInfoSender&, const lc::Collision&> CollisionInfo;  ///< a collision begins

  void OnTriggerEnter(lc::Collider& other) override;
  void OnTriggerStay(lc::Collider& other) override;
  void OnTriggerExit(lc::Collider& other) override;
  void OnCollisionEnter(const lc::Collision& collision) override;
};

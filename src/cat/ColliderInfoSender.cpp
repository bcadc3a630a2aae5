/*
 * Forwards four physics callbacks to the matching events, passing itself first so that one handler
 * can serve several volumes.
 */
#include "cat/ColliderInfoSender.h"

#include "platform/assets/ComponentRegistry.h"

void ColliderInfoSender::OnTriggerEnter(lc::Collider& other) {
  // A contact with no subscriber is dropped, not kept for a later one; the other callbacks do the
  // same.
  if (TriggerInfo.HasSubscribers()) TriggerInfo.Invoke(*this, other);
}
void ColliderInfoSender::OnTriggerStay(lc::Collider& other) {
  if (TriggerStayInfo.HasSubscribers()) TriggerStayInfo.Invoke(*this, other);
}
void ColliderInfoSender::OnTriggerExit(lc::Collider& other) {
  if (TriggerExitInfo.HasSubscribers()) TriggerExitInfo.Invoke(*this, other);
}
void ColliderInfoSender::OnCollisionEnter(const lc::Collision& collision) {
  if (CollisionInfo.HasSubscribers()) CollisionInfo.Invoke(*this, collision);
}

LC_REGISTER_COMPONENT(ColliderInfoSender, "ColliderInfoSender");

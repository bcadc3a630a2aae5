/*
 * Ties a collider's life to the physics system: enabling it queues a volume, disabling or
 * destroying it takes that volume out, and the registrations at the end list each shape's fields
 * by name.
 */
#include "platform/physics/Collider.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/PhysicsSystem.h"

namespace lc {

// Also nullptr while the volume still waits in the queue: its body is looked up when the next
// step, sync or query brings it in.
Rigidbody* Collider::attachedRigidbody() const {
  PhysicsSystem* s = PhysicsSystem::Find();
  return s ? s->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() { PhysicsSystem::Get().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Find()) s->Unregister(*this);
}

// Unlike disabling, this also dispatches queued events, so trigger exits need not wait for the
// step's end.
void Collider::OnDestroy() {
  if (PhysicsSystem* s = PhysicsSystem::Find()) s->Destroyed(*this);
}

Collider::~Collider() {
  if (proxy_)
    if (PhysicsSystem* s = PhysicsSystem::Find()) s->Unregister(*this);
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Collider, "Collider",
                      .Field("center", &lc::Collider::center)
                      .Field("isTrigger", &lc::Collider::isTrigger));
LC_REGISTER_COMPONENT(lc::BoxCollider, "BoxCollider", .Base("Collider")
                      .Field("size", &lc::BoxCollider::size));
LC_REGISTER_COMPONENT(lc::SphereCollider, "SphereCollider", .Base("Collider")
                      .Field("radius", &lc::SphereCollider::radius));
LC_REGISTER_COMPONENT(lc::CapsuleCollider, "CapsuleCollider", .Base("Collider")
                      .Field("radius", &lc::CapsuleCollider::radius)
                      .Field("height", &lc::CapsuleCollider::height)
                      .Field("direction", &lc::CapsuleCollider::direction));

/*
 * Passes velocity and force calls on to the physics system while the body is registered there, and
 * otherwise keeps them in the body's own fields. A non-null proxy_ marks registration: OnEnable
 * registers, while OnDisable and the destructor unregister. Find() returns null during and after
 * shutdown, so every path except OnEnable checks its result before using it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/PhysicsSystem.h"

namespace lc {

glm::vec3 Rigidbody::velocity() const {
  PhysicsSystem* s = proxy_ ? PhysicsSystem::Find() : nullptr;
  return s ? s->Velocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // Stored in both cases, so the getter has a value to return when no system answers for the body.
  velocity_ = v;
  if (PhysicsSystem* s = proxy_ ? PhysicsSystem::Find() : nullptr) s->SetVelocity(*this, v, false);
}

glm::vec3 Rigidbody::angularVelocity() const {
  PhysicsSystem* s = proxy_ ? PhysicsSystem::Find() : nullptr;
  return s ? s->Velocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (PhysicsSystem* s = proxy_ ? PhysicsSystem::Find() : nullptr) s->SetVelocity(*this, w, true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (PhysicsSystem* s = proxy_ ? PhysicsSystem::Find() : nullptr) {
    s->AddForce(*this, force, mode);
    return;
  }
  // Enabled this frame, the body joins the world at the next step with the stored velocity:
  // a throw given right after activation (an item out of a trash can) must not be lost.
  if (isKinematic || !enabled() || !gameObject().activeInHierarchy()) return;
  // A mass of zero or less counts as 0.001, which keeps the division finite: an impulse of 2 adds
  // 1 m/s at mass 2 but 2000 m/s at mass 0. Force and Acceleration need a step to act over, so
  // nothing is kept of them here.
  if (mode == ForceMode::Impulse) velocity_ += force / (mass > 0 ? mass : 1e-3f);
  if (mode == ForceMode::VelocityChange) velocity_ += force;
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Register(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Find()) s->Unregister(*this);
}

Rigidbody::~Rigidbody() {
  if (proxy_)
    if (PhysicsSystem* s = PhysicsSystem::Find()) s->Unregister(*this);
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Rigidbody, "Rigidbody",
                      .Field("mass", &lc::Rigidbody::mass)
                          .Field("isKinematic", &lc::Rigidbody::isKinematic)
                          .Field("useGravity", &lc::Rigidbody::useGravity)
                          .Field("gravityScale", &lc::Rigidbody::gravityScale)
                          .Field("freezeRotation", &lc::Rigidbody::freezeRotation)
                          .Field("drag", &lc::Rigidbody::drag)
                          .Field("angularDrag", &lc::Rigidbody::angularDrag)
                          .Field("friction", &lc::Rigidbody::friction));

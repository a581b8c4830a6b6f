/*
 * Ties a collider's enabled time to its body in the physics world: OnEnable adds it, setters
 * rebuild it and OnDisable removes it.
 */
#include "platform/physics/collider.h"

#include "platform/core/world.h"
#include "platform/data/fields.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {
std::uint64_t lastSerial = 0;
}

Collider::Collider() : serial_(++lastSerial) {}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ShapeChanged();
}

void Collider::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("isTrigger", isTrigger_).Add("friction", friction_).Add("bounciness", bounciness_);
}

void Collider::OnEnable() {
    physics_ = &world().Get<PhysicsWorld>();
    physics_->Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
    physics_ = nullptr;
}

void Collider::ShapeChanged() {
    // physics_ stays set even when Add made no body, so a later change to a usable shape gets
    // another try; while disabled, only the field changes.
    if (physics_) physics_->Rebuild(*this);
}

}  // namespace engine

/*
 * Keeps a body's settings in the component and passes live actions to the physics world by body
 * index. Setters store first, then SettingsChanged has the world reconfigure the body if there is
 * one. OnEnable must run before a body can be reached, since it finds the world.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace engine {

void Rigidbody::SetMass(float kilograms) {
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
    drag_ = perSecond;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    SettingsChanged();
}

// The index test also guards physics_, which is dereferenced unchecked: body_ must be negative
// whenever physics_ is null.
Vector3 Rigidbody::Velocity() const { return body_ < 0 ? Vec3::zero : physics_->BodyVelocity(body_); }

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
    if (body_ >= 0) physics_->SetBodyVelocity(body_, metresPerSecond);
}

// Without a body the force is dropped, not kept for later.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (body_ >= 0) physics_->AddBodyForce(body_, force, mode);
}

void Rigidbody::Sleep() {
    if (body_ >= 0) physics_->SetBodySleeping(body_, true);
}

void Rigidbody::WakeUp() {
    if (body_ >= 0) physics_->SetBodySleeping(body_, false);
}

bool Rigidbody::IsSleeping() const { return body_ >= 0 && physics_->IsBodySleeping(body_); }

void Rigidbody::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("mass", mass_).Add("drag", drag_).Add("useGravity", useGravity_);
    fields.Add("isKinematic", isKinematic_).Add("freezeRotation", freezeRotation_);
}

void Rigidbody::OnEnable() {
    physics_ = &world().Get<PhysicsWorld>();
    physics_->Attach(*this);
}

void Rigidbody::OnDisable() {
    // Null when OnEnable has not run since the last disable, so a repeated call does nothing.
    if (physics_) physics_->Detach(*this);
    physics_ = nullptr;
}

void Rigidbody::SettingsChanged() {
    // Reconfigure gets only the index, so setters must store the new value before this call.
    if (body_ >= 0) physics_->Reconfigure(body_);
}

}  // namespace engine

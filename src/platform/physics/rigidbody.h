#pragma once
// Makes the collider on its object a moving body: the physics world moves the object each
// fixed step (dynamic), or follows the object where game code moves it (kinematic). Removing
// the component (or disabling it) leaves the collider as a fixed one. Settings apply at once.
// An object with a Rigidbody carries one collider; without an enabled one the body does nothing.

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, applied over one fixed step
    Impulse,         // newton-seconds: the velocity changes by impulse / mass
    VelocityChange,  // metres per second, whatever the mass
};

class Rigidbody : public Component {
    GW_COMPONENT(Rigidbody, "Rigidbody")
    /// Kilograms; must be above 0.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear drag per second: each step the velocity is divided by (1 + drag * step).
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved by game code through its transform and pushes dynamic ones.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// Locks every rotation of the body (game code may still turn the object).
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    /// World velocity in metres per second (zero without a body).
    Vector3 Velocity() const;
    /// Replaces the velocity and wakes the body.
    void SetVelocity(Vector3 metresPerSecond);
    /// Adds to the velocity as `mode` says and wakes the body; no effect on a kinematic one.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Stops the body and puts it to sleep until something touches it or game code moves it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Describe(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    PhysicsWorld* physics_ = nullptr;  // set from OnEnable to OnDisable
    int body_ = -1;                    // the body of the collider it drives, or -1
    float mass_ = 1;
    float drag_ = 0;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
};

}  // namespace engine

#pragma once
// The base of every collider: a shape on its object that enters the physics world while the
// collider is enabled (and its object active) and leaves it when disabled or destroyed. The
// collider's layer is its object's. Shape fields set in code apply at once.

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/data/fields.h"
#include "platform/math/math.h"

namespace engine {

class PhysicsWorld;

enum class Axis { X, Y, Z };

/// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float height = 2;                       // capsule, tip to tip
    Axis axis = Axis::Y;                    // capsule
};

class Collider : public Component {
public:
    Collider();

    /// A trigger is seen by queries (when the physics world lets them see triggers) and pushes nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Friction coefficient; a contact uses the product of both colliders' values.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution in [0, 1]; a contact uses the product of both colliders' values.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// The shape to collide with, or nothing when there is none (a mesh without bounds).
    virtual std::optional<ColliderShape> Shape() const = 0;
    /// Creation order of colliders; queries return their results in this order.
    std::uint64_t Serial() const { return serial_; }

    void Describe(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Call after changing a shape field: an enabled collider is rebuilt in the physics world.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  // set from OnEnable to OnDisable
    int body_ = -1;                    // the physics world's body, or -1
    std::uint64_t serial_;
    bool isTrigger_ = false;
    float friction_ = 0.5f;
    float bounciness_ = 0;
};

}  // namespace engine

GW_ENUM_NAMES(engine::Axis, "X", "Y", "Z");

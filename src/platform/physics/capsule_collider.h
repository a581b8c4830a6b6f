#pragma once
// A capsule along one local axis: `height` from tip to tip, never shorter than its diameter.

#include "platform/physics/collider.h"
#include "platform/data/component_types.h"

namespace engine {

class CapsuleCollider : public Collider {
    GW_COMPONENT(CapsuleCollider, "CapsuleCollider")
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    /// Radius in local units.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Length from tip to tip in local units.
    float Height() const { return height_; }
    void SetHeight(float height);
    /// The local axis the capsule lies along.
    Axis Direction() const { return direction_; }
    void SetDirection(Axis axis);

    std::optional<ColliderShape> Shape() const override;
    void Describe(Fields& fields) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

}  // namespace engine

#pragma once
// A sphere in its object's local space; the object's largest scale axis scales its radius.

#include "platform/physics/collider.h"
#include "platform/data/component_types.h"

namespace engine {

class SphereCollider : public Collider {
    GW_COMPONENT(SphereCollider, "SphereCollider")
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    /// Radius in local units.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    std::optional<ColliderShape> Shape() const override;
    void Describe(Fields& fields) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine

#pragma once
// An axis-aligned box in its object's local space (turned and scaled with the object).

#include "platform/physics/collider.h"
#include "platform/data/component_types.h"

namespace engine {

class BoxCollider : public Collider {
    GW_COMPONENT(BoxCollider, "BoxCollider")
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    /// Full edge lengths in local units.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

    std::optional<ColliderShape> Shape() const override;
    void Describe(Fields& fields) override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine

#pragma once
// A collider for static furniture: the box that bounds the object's meshes, in its local space.
// The module that owns meshes supplies the bounds through `SetBoundsSource`; the bounds are read
// when the collider is enabled. An object without mesh bounds gets no body and one warning.

#include <functional>
#include <optional>

#include "platform/physics/collider.h"
#include "platform/data/component_types.h"

namespace engine {

class MeshCollider : public Collider {
    GW_COMPONENT(MeshCollider, "MeshCollider")
    struct Bounds {
        Vector3 center{0, 0, 0};
        Vector3 size{0, 0, 0};  // full edge lengths
    };
    /// Bounds of an object's meshes (and its children's) in the object's local space, if any.
    using BoundsSource = std::function<std::optional<Bounds>(const SceneObject&)>;
    /// Installs the one source of mesh bounds (null removes it).
    static void SetBoundsSource(BoundsSource source);

    std::optional<ColliderShape> Shape() const override;
};

}  // namespace engine

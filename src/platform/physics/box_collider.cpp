/*
 * Stores a box as full edge lengths and hands it to physics as half extents; setters write the
 * field before ShapeChanged, because the rebuild reads Shape() again.
 */
#include "platform/physics/box_collider.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

std::optional<ColliderShape> BoxCollider::Shape() const {
    return ColliderShape{.kind = ColliderShape::Kind::Box, .center = center_, .halfExtents = size_ * 0.5f};
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("center", center_).Add("size", size_);
}

}  // namespace engine

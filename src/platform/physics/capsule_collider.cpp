/*
 * Keeps a capsule's dimensions as given and has each setter rebuild the body from them through
 * ShapeChanged.
 */
#include "platform/physics/capsule_collider.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::optional<ColliderShape> CapsuleCollider::Shape() const {
    // Height goes out tip to tip; the physics world takes off both caps after scaling, so the
    // default 2 with radius 0.5 leaves a cylinder of length 1.
    return ColliderShape{.kind = ColliderShape::Kind::Capsule,
                         .center = center_,
                         .radius = radius_,
                         .height = height_,
                         .axis = direction_};
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("center", center_).Add("radius", radius_).Add("height", height_).Add("direction", direction_);
}

}  // namespace engine

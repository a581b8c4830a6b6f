/*
 * Holds a sphere's center and radius and hands them out as a collider shape; each setter stores
 * its value before calling ShapeChanged, even when nothing differs.
 */
#include "platform/physics/sphere_collider.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::optional<ColliderShape> SphereCollider::Shape() const {
    return ColliderShape{.kind = ColliderShape::Kind::Sphere, .center = center_, .radius = radius_};
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("center", center_).Add("radius", radius_);
}

}  // namespace engine

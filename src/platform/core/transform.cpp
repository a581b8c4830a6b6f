#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->transform : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = Parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - Position();
    if (glm::dot(direction, direction) > 1e-12f) SetRotation(LookRotation(direction, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localRotation_ * (localScale_ * local) + localPosition_;
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 inParent = localRotation_ * (localScale_ * local);
    const Transform* p = Parent();
    return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = Parent();
    const Vector3 inParent = p ? p->InverseTransformVector(world) : world;
    return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

const Matrix4& Transform::LocalToWorld() const {
    if (!localToWorldStale_) return localToWorld_;
    const Matrix4 local = TrsMatrix(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    localToWorld_ = p ? p->LocalToWorld() * local : local;
    localToWorldStale_ = false;
    return localToWorld_;
}

void Transform::Moved() {
    if (localToWorldStale_) return;
    localToWorldStale_ = true;
    for (SceneObject* child : owner_.Children()) child->transform.Moved();
}

}  // namespace engine

/*
 * Works out world placement from local values by walking up the parents, and keeps each result
 * until something here or above changes. The world getters test a bit in `known_`, compute on a
 * miss and call Keep, which marks this transform and those above as watched. A local change calls
 * Moved, which follows those marks down and clears what was kept. The world setters convert into
 * the parent's space and use the local setters, so they clear it the same way.
 */
#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->transform : nullptr;
}

Vector3 Transform::Position() const {
    if (known_ & kPosition) return position_;
    const Transform* p = Parent();
    position_ = p ? p->TransformPoint(localPosition_) : localPosition_;
    Keep(kPosition);
    return position_;
}

Quaternion Transform::Rotation() const {
    if (known_ & kRotation) return rotation_;
    const Transform* p = Parent();
    rotation_ = p ? p->Rotation() * localRotation_ : localRotation_;
    Keep(kRotation);
    return rotation_;
}

Vector3 Transform::LossyScale() const {
    if (known_ & kScale) return lossyScale_;
    const Transform* p = Parent();
    lossyScale_ = p ? p->LossyScale() * localScale_ : localScale_;
    Keep(kScale);
    return lossyScale_;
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
    // At a distance of about 1e-6 or less (1e-12 squared) there is no usable direction, so the
    // rotation stays as it is.
    if (glm::dot(direction, direction) > 1e-12f) SetRotation(LookRotation(direction, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localRotation_ * (localScale_ * local) + localPosition_;
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down. Under an unrotated root at (10, 0, 0) with scale 2,
// world (12, 0, 0) becomes (2, 0, 0) / 2 = (1, 0, 0) in the root's space.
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
    if (known_ & kMatrix) return localToWorld_;
    const Matrix4 local = TrsMatrix(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    localToWorld_ = p ? p->LocalToWorld() * local : local;
    Keep(kMatrix);
    return localToWorld_;
}

void Transform::Keep(Known value) const {
    known_ |= value;
    // The climb can stop at the first watched transform, because those above it are watched
    // already.
    for (const Transform* t = this; t && !t->watched_; t = t->Parent()) t->watched_ = true;
}

void Transform::Moved() {
    if (!watched_) return;
    // Cleared before going down, so a second change with no query in between returns at once.
    watched_ = false;
    known_ = 0;
    for (SceneObject* child : owner_.Children()) child->transform.Moved();
}

}  // namespace engine

#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world-space queries built on them. A transform lives inside its `SceneObject`.
// The local-to-world matrix is kept between frames and worked out again only after a local
// change here or above, so an object that never moves costs one matrix product, once.

#include "platform/math/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Object() const { return owner_; }
    /// The parent's transform, or null for a root.
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    Vector3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Euler(degrees);
        Moved();
    }

    Vector3 Position() const;
    Quaternion Rotation() const;
    /// World scale as the product of the scales up the hierarchy (exact without skew).
    Vector3 LossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vec3::forward; }
    Vector3 Up() const { return Rotation() * Vec3::up; }
    Vector3 Right() const { return Rotation() * Vec3::right; }
    /// Turns the object so that its forward axis points along `direction` (world space).
    void SetForward(Vector3 direction) { SetRotation(LookRotation(direction, Vec3::up)); }
    /// Turns the object to face `target` (world space).
    void LookAt(Vector3 target, Vector3 up = Vec3::up);

    /// Local point to world point (position, rotation and scale apply).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Local direction to world direction (rotation only; length kept).
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return glm::inverse(Rotation()) * world;
    }
    /// Local vector to world vector (rotation and scale, no position).
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    /// Matrix from local space to world space.
    const Matrix4& LocalToWorld() const;

private:
    friend class SceneObject;
    /// Marks this transform's world matrix and those of everything below it as out of date.
    /// A transform that is already out of date has nothing below it that is not.
    void Moved();

    SceneObject& owner_;
    mutable Matrix4 localToWorld_{1};
    mutable bool localToWorldStale_ = true;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

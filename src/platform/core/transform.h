#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world-space queries built on them. A transform lives inside its `SceneObject`.
// The local-to-world matrix, the world position, rotation and scale are kept between frames and
// worked out again only after a local change here or above, so an object that never moves costs
// each of them once. Setting a local value to what it already is changes nothing.

#include <cstdint>
#include <cstring>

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
    void SetLocalPosition(Vector3 p) { Change(localPosition_, p); }
    void SetLocalRotation(Quaternion q) { Change(localRotation_, glm::normalize(q)); }
    void SetLocalScale(Vector3 s) { Change(localScale_, s); }
    Vector3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { Change(localRotation_, Euler(degrees)); }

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
    // The world values a transform keeps, one bit each in `known_`.
    enum Known : std::uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8 };

    /// Sets a local value; a value equal to the old one to the bit (so that even the sign of a
    /// zero stays) leaves everything kept.
    template <class V>
    void Change(V& value, const V& now) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c): the bits, on purpose
        if (std::memcmp(&value, &now, sizeof value) == 0) return;
        value = now;
        Moved();
    }
    /// Forgets the world values kept here and below.
    void Moved();
    /// Marks `value` as kept. Moved reaches a transform only through a chain of watched ones,
    /// so this one and those above it are watched from now on.
    void Keep(Known value) const;

    SceneObject& owner_;
    mutable Matrix4 localToWorld_{1};
    mutable Vector3 position_{0, 0, 0};
    mutable Quaternion rotation_{1, 0, 0, 0};
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable std::uint8_t known_ = 0;
    // Something at or below here may be kept, so a change here must be passed down; a transform
    // that is not watched has nothing below it that is.
    mutable bool watched_ = false;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

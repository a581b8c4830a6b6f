/*
 * Turns local transforms into world poses and back by composing parent frames from the root down.
 * For objects with a parent, reads and writes share one kept frame, rebuilt when the parent
 * differs from the last one. Both setters end in Forget, so children of a moved object do not read
 * a stale frame.
 */
#include "platform/physics/world_pose.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine::physics::detail {
namespace {
// Tells frames apart by their bits; a key is never 0, which stands for the root.
std::uint64_t KeyOf(const glm::mat3& linear, Vector3 origin) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ULL;
    };
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) mix(linear[c][r]);
    for (int i = 0; i < 3; ++i) mix(origin[i]);
    return h | 1;
}
}  // namespace

WorldPoses::Frame WorldPoses::FrameOf(const SceneObject& object) {
    const Transform& t = object.transform;
    const Frame parent = object.Parent() ? FrameOf(*object.Parent()) : Frame{};
    glm::mat3 local = glm::mat3_cast(t.LocalRotation());
    // Scaling the columns applies scale before rotation.
    for (int axis = 0; axis < 3; ++axis) local[axis] *= t.LocalScale()[axis];
    Frame f;
    f.linear = parent.linear * local;
    const float det = glm::determinant(f.linear);
    // A uniform scale of 0.001 gives about 1e-9 and passes; 1e-7 gives about 1e-21 and does not.
    // An infinite or NaN determinant fails too.
    f.invertible = std::isfinite(det) && std::fabs(det) > 1e-18f;
    if (f.invertible) f.inverse = glm::inverse(f.linear);
    f.origin = parent.linear * t.LocalPosition() + parent.origin;
    f.rotation = parent.rotation * t.LocalRotation();
    // Multiplied axis by axis, ignoring rotation: under a parent scaled (2, 1, 1), a child turned
    // 90 degrees still reports 2 on x.
    f.scale = parent.scale * t.LocalScale();
    f.key = KeyOf(f.linear, f.origin);
    return f;
}

const WorldPoses::Frame& WorldPoses::ParentFrame(const SceneObject& object) {
    // Callers must rule out a null parent first: after a reset parent_ is null, and a null parent
    // would match it.
    if (object.Parent() != parent_) {
        parent_ = object.Parent();
        frame_ = FrameOf(*parent_);
    }
    return frame_;
}

WorldPose WorldPoses::Of(const SceneObject& object) {
    const Transform& t = object.transform;
    if (!object.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    const Frame& p = ParentFrame(object);
    return {p.linear * t.LocalPosition() + p.origin, p.rotation * t.LocalRotation(), p.scale * t.LocalScale()};
}

void WorldPoses::SetPosition(SceneObject& object, Vector3 position) {
    Transform& t = object.transform;
    if (!object.Parent())
        t.SetLocalPosition(position);
    else if (const Frame& p = ParentFrame(object); p.invertible)
        t.SetLocalPosition(p.inverse * (position - p.origin));
    else
        t.SetPosition(position);  // a parent scaled to nothing: the transform's own rules apply
    Forget(object);
}

void WorldPoses::SetRotation(SceneObject& object, Quaternion rotation) {
    Transform& t = object.transform;
    t.SetLocalRotation(object.Parent() ? glm::inverse(ParentFrame(object).rotation) * rotation : rotation);
    Forget(object);
}

void WorldPoses::Forget(const SceneObject& moved) {
    // An object without children cannot be the kept parent or its ancestor.
    if (moved.Children().empty()) return;
    // The kept frame includes every ancestor's transform, so moving a grandparent outdates it as
    // well.
    for (const SceneObject* p = parent_; p; p = p->Parent()) {
        if (p == &moved) {
            parent_ = nullptr;
            return;
        }
    }
}

}  // namespace engine::physics::detail

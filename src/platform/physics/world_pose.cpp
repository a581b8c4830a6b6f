#include "platform/physics/world_pose.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

WorldPoses::Frame WorldPoses::FrameOf(const SceneObject& object) {
    const Transform& t = object.transform;
    const Frame parent = object.Parent() ? FrameOf(*object.Parent()) : Frame{};
    glm::mat3 local = glm::mat3_cast(t.LocalRotation());
    for (int axis = 0; axis < 3; ++axis) local[axis] *= t.LocalScale()[axis];
    Frame f;
    f.linear = parent.linear * local;
    const float det = glm::determinant(f.linear);
    f.invertible = std::isfinite(det) && std::fabs(det) > 1e-18f;
    if (f.invertible) f.inverse = glm::inverse(f.linear);
    f.origin = parent.linear * t.LocalPosition() + parent.origin;
    f.rotation = parent.rotation * t.LocalRotation();
    f.scale = parent.scale * t.LocalScale();
    return f;
}

const WorldPoses::Frame& WorldPoses::ParentFrame(const SceneObject& object) {
    if (object.Parent() != parent_) {
        parent_ = object.Parent();
        frame_ = FrameOf(*parent_);
    }
    return frame_;
}

Pose WorldPoses::Of(const SceneObject& object) {
    const Transform& t = object.transform;
    if (!object.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    const Frame& p = ParentFrame(object);
    return {p.linear * t.LocalPosition() + p.origin, p.rotation * t.LocalRotation(), p.scale * t.LocalScale()};
}

Pose WorldPoses::Place(SceneObject& object, Vector3 position, Quaternion rotation) {
    Transform& t = object.transform;
    if (!object.Parent()) {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    } else if (const Frame& p = ParentFrame(object); p.invertible) {
        t.SetLocalPosition(p.inverse * (position - p.origin));
        t.SetLocalRotation(glm::inverse(p.rotation) * rotation);
    } else {
        t.SetPosition(position);  // a parent scaled to nothing: the transform's own rules apply
        t.SetRotation(rotation);
    }
    Forget(object);
    return Of(object);
}

void WorldPoses::Forget(const SceneObject& moved) {
    for (const SceneObject* p = parent_; p; p = p->Parent()) {
        if (p == &moved) {
            parent_ = nullptr;
            return;
        }
    }
}

}  // namespace engine

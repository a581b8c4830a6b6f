#include "platform/camera/virtual_camera.h"

#include <cmath>

#include "platform/core/transform.h"

namespace engine {
namespace {

std::uint64_t& EnableCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

Quaternion Yaw(Quaternion rotation) {
    Vector3 forward = rotation * Vec3::forward;
    forward.y = 0;
    return LookRotation(forward);  // straight up or down gives the identity
}

}  // namespace

GW_REGISTER_COMPONENT(VirtualCamera);

void VirtualCamera::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("priority", priority).Add("follow", follow).Add("lookAt", lookAt).Add("body", body);
    f.Add("fieldOfView", fieldOfView);
}

void VirtualCamera::OnEnable() {
    enableStamp_ = ++EnableCounter();
    snap_ = true;
}

void VirtualCamera::UpdatePose(float deltaTime) {
    Transform& t = transform();
    if (const SceneObject* target = follow.Get()) {
        const Vector3 goal = FollowPoint(*target);
        const float k = snap_ || body.damping <= 0 ? 1 : 1 - std::exp(-deltaTime / body.damping);
        t.SetPosition(t.Position() + (goal - t.Position()) * k);
    }
    if (const SceneObject* target = lookAt.Get()) {
        const Vector3 towards = target->transform.Position() - t.Position();
        if (glm::dot(towards, towards) > 1e-12f) t.SetRotation(LookRotation(towards));
    }
    snap_ = false;
}

CameraPose VirtualCamera::Pose() const {
    return {transform().Position(), transform().Rotation(), fieldOfView};
}

Vector3 VirtualCamera::FollowPoint(const SceneObject& target) const {
    const Transform& t = target.transform;
    switch (body.space) {
        case FollowSpace::World:
            return t.Position() + body.followOffset;
        case FollowSpace::TargetYaw:
            return t.Position() + Yaw(t.Rotation()) * body.followOffset;
        case FollowSpace::Target:
            return t.Position() + t.Rotation() * body.followOffset;
    }
    return t.Position() + body.followOffset;
}

}  // namespace engine

/*
 * Computes where one virtual camera stands and looks. CameraBrain calls UpdatePose on the cameras
 * it finds, live or not, then reads Pose from the one it shows. Position is settled before aim,
 * since the aim is measured from the new position.
 */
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

void VirtualCamera::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("priority", priority).Add("follow", follow).Add("lookAt", lookAt).Add("body", body);
    f.Add("fieldOfView", fieldOfView).Add("lookAtOffset", lookAtOffset).Add("aimScreenY", aimScreenY);
}

void VirtualCamera::OnEnable() {
    // One counter serves all cameras, so the larger stamp is the later enabling, which breaks
    // priority ties in CameraBrain.
    enableStamp_ = ++EnableCounter();
    snap_ = true;
}

void VirtualCamera::UpdatePose(float deltaTime) {
    Transform& t = transform();
    if (const SceneObject* target = follow.Get()) {
        const Vector3 goal = FollowPoint(*target);
        // The exponential makes the easing independent of frame rate: with damping 0.5, a 1/60
        // second step covers about 3.3% of the gap. Testing damping first avoids dividing by zero.
        const float k = snap_ || body.damping <= 0 ? 1 : 1 - std::exp(-deltaTime / body.damping);
        t.SetPosition(t.Position() + (goal - t.Position()) * k);
    }
    if (const SceneObject* target = lookAt.Get()) {
        const Vector3 towards = LookPoint(*target) - t.Position();
        // A target at the camera's own position gives no direction, so the last rotation stays.
        if (glm::dot(towards, towards) > 1e-12f) t.SetRotation(AimAt(towards));
    }
    // Cleared even with nothing to follow, so a target set later is eased towards if damping is
    // positive.
    snap_ = false;
}

// Pitching down by the angle at which the target should stand above the centre puts it there.
Quaternion VirtualCamera::AimAt(Vector3 towards) const {
    if (aimScreenY == 0) return LookRotation(towards);
    const float halfHeight = std::tan(glm::radians(fieldOfView) / 2);
    // With a 60 degree field of view and aimScreenY 0.5, this is atan(0.5 * 0.577), about 16.1
    // degrees.
    const float pitch = glm::degrees(std::atan(aimScreenY * halfHeight));
    return LookRotation(towards) * Euler(pitch, 0, 0);
}

CameraPose VirtualCamera::Pose() const {
    CameraPose pose{transform().Position(), transform().Rotation(), fieldOfView};
    // Left empty without a target, which tells CameraBrain to blend rotations plainly.
    if (const SceneObject* target = lookAt.Get()) pose.lookPoint = LookPoint(*target);
    return pose;
}

Vector3 VirtualCamera::LookPoint(const SceneObject& target) const {
    const Transform& t = target.transform;
    return t.Position() + Yaw(t.Rotation()) * lookAtOffset;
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

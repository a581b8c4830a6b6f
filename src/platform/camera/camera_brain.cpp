#include "platform/camera/camera_brain.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/ease.h"

namespace engine {

void CameraBrain::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("defaultBlendDuration", defaultBlendDuration);
}

CameraBrain* CameraBrain::Main() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<CameraBrain>() : nullptr;
}

void CameraBrain::LateUpdate() {
    const float dt = world().time().DeltaTime();
    for (VirtualCamera* cam : world().FindAll<VirtualCamera>()) cam->UpdatePose(dt);
    VirtualCamera* next = ChooseLive();
    if (!next) return;
    if (!live_.Is(next))
        Switch(next);
    else if (blending_)
        elapsed_ += dt;
    if (blending_ && elapsed_ >= duration_) blending_ = false;
    Show(blending_ ? Blend(next->Pose()) : next->Pose());
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : world().FindAll<VirtualCamera>()) {
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->EnableStamp() > best->EnableStamp()))
            best = cam;
    }
    return best;
}

void CameraBrain::Switch(VirtualCamera* next) {
    live_ = next;
    from_ = output_;
    duration_ = defaultBlendDuration;
    elapsed_ = 0;
    const CameraPose to = next->Pose();
    fromTurn_ = to.lookPoint ? TurnFromLookPoint(from_, *to.lookPoint) : std::nullopt;
    // The first camera ever shown is cut to: there is no view to blend from.
    blending_ = hasOutput_ && duration_ > 0;
}

// Towards an aimed camera the view keeps turning to that camera's look point as it moves, with
// the turn away from it that the old view had fading into the new camera's own (its aim on the
// screen, its damping lag): what the new camera looks at never leaves the frame.
CameraPose CameraBrain::Blend(const CameraPose& to) const {
    const float t = EaseAt(Ease::Smooth, elapsed_ / duration_);
    CameraPose pose{from_.position + (to.position - from_.position) * t, Slerp(from_.rotation, to.rotation, t),
                    from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * t, to.lookPoint};
    if (!fromTurn_ || glm::distance(*to.lookPoint, pose.position) < 1e-4f) return pose;
    pose.rotation = LookRotation(*to.lookPoint - pose.position) * Slerp(*fromTurn_, TurnFromLookPoint(to), t);
    return pose;
}

std::optional<Quaternion> CameraBrain::TurnFromLookPoint(const CameraPose& pose, Vector3 lookPoint) {
    const Vector3 towards = lookPoint - pose.position;
    if (glm::dot(towards, towards) < 1e-8f) return std::nullopt;
    return glm::inverse(LookRotation(towards)) * pose.rotation;
}

Quaternion CameraBrain::TurnFromLookPoint(const CameraPose& pose) {
    return TurnFromLookPoint(pose, *pose.lookPoint).value_or(kIdentity);
}

void CameraBrain::Show(const CameraPose& pose) {
    output_ = pose;
    hasOutput_ = true;
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine

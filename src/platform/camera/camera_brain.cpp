#include "platform/camera/camera_brain.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/ease.h"

namespace engine {

GW_REGISTER_COMPONENT(CameraBrain);

void CameraBrain::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("defaultBlendDuration", defaultBlendDuration);
}

CameraBrain* CameraBrain::Main() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<CameraBrain>() : nullptr;
}

void CameraBrain::LateUpdate() {
    const float dt = Time::DeltaTime();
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
    // The first camera ever shown is cut to: there is no view to blend from.
    blending_ = hasOutput_ && duration_ > 0;
}

CameraPose CameraBrain::Blend(const CameraPose& to) const {
    const float t = EaseAt(Ease::Smooth, elapsed_ / duration_);
    return {from_.position + (to.position - from_.position) * t,
            Slerp(from_.rotation, to.rotation, t),
            from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * t};
}

void CameraBrain::Show(const CameraPose& pose) {
    output_ = pose;
    hasOutput_ = true;
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine

#include "cameras/object_look_cam.h"

#include "platform/core/core.h"
#include "platform/render/render.h"

using namespace engine;

void ObjectLookCam::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("smothRotate", smothRotate);
}

void ObjectLookCam::Start() {
    _cam = Camera::Main();
    if (!_cam)
        Log::Error("ObjectLookCam '" + gameObject().Path() +
                   "' found no main camera; it stays as it is");
}

// The forward axis moves a clamped share of the way towards the camera-to-object vector; that
// vector is not normalised, so a far camera turns the object faster.
void ObjectLookCam::Update() {
    if (!_cam) return;
    const Vector3 d = transform().Position() - _cam->transform().Position();
    const Vector3 f = transform().Forward();
    const float t = Clamp01(smothRotate * world().time().DeltaTime());
    transform().SetForward(f + (d - f) * t);
}

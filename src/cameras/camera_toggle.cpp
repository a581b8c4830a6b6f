/*
 * Keeps the shared list of toggles and passes the live role among them. Awake adds a toggle and
 * OnDestroy removes it; in between, the static ActivateCam walks the list, turns each camera off,
 * turns the chosen one on and then invokes its OnActivate. The member ActivateCam switches whole
 * objects instead and does not invoke OnActivate.
 */
#include "cameras/camera_toggle.h"

#include "platform/core/core.h"

using namespace engine;

void CameraToggle::ActivateCam(CameraToggle& cam, float blendTime) {
    if (brain) {
        brain->defaultBlendDuration = blendTime;
    } else {
        Log::Warning("CAMERA: no camera brain on the main camera; the switch to '" +
                     cam.gameObject().Path() + "' cannot set its blend time");
    }
    ActivateCam(cam);
}

void CameraToggle::ActivateCam(CameraToggle& cam) {
    bool found = false;
    // Indexed, with the length read each step: activating `cam`'s object may register it here.
    for (std::size_t i = 0; i < camList.size(); ++i) {
        if (!cam.gameObject().ActiveSelf()) cam.gameObject().SetActive(true);
        CameraToggle& entry = *camList[i];
        entry.SetLive(false);
        if (&entry == &cam) {
            currentCam = &entry;
            entry.SetLive(true);
            found = true;
        }
    }
    // A toggle that is not in the list still becomes current, so the callback below belongs to the
    // requested toggle on either path.
    if (!found) {
        currentCam = &cam;
        if (cam.cam) cam.cam->priority = 1;
    }
    currentCam->OnActivate.Invoke();
}

void CameraToggle::ActivateCam() {
    for (std::size_t i = 0; i < camList.size(); ++i) {
        CameraToggle& entry = *camList[i];
        const bool self = &entry == this;
        entry.gameObject().SetActive(self);
        if (self) currentCam = this;
    }
}

void CameraToggle::Awake() {
    if (!brain) brain = CameraBrain::Main();
    // Registered before the camera check, so a toggle without a camera is listed too; SetLive
    // returns early for it.
    camList.emplace_back(this);
    cam = GetComponent<VirtualCamera>();
    if (!cam) {
        Log::Error("CameraToggle on '" + gameObject().Path() +
                   "' has no VirtualCamera beside it; it shows nothing");
        return;
    }
    cam->priority = 0;
}

void CameraToggle::Update() {
    OnUpdate.Invoke();
}

void CameraToggle::OnDestroy() {
    std::erase_if(camList, [this](const Ref<CameraToggle>& entry) { return entry.Is(this); });
}

void CameraToggle::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("cam", cam);
}

void CameraToggle::SetLive(bool live) {
    if (!cam) return;
    cam->priority = live ? 1 : 0;
    cam->SetEnabled(live);
}

/*
 * Moves a virtual camera's follow offset round a circle, driven by the OnUpdate of the toggle
 * beside it, so the motion pauses while that toggle does not update.
 */
#include "cameras/camera_toggle_rotator.h"

#include <cmath>

#include "cameras/camera_toggle.h"
#include "platform/core/core.h"

using namespace engine;

void CameraToggleRotator::UpdateHandle() {
    timeUpdate += world().time().DeltaTime();
    if (!_transposer) return;
    // The angle comes from the total time, so changing `speed` midway jumps along the circle: at
    // 10 seconds, going from 3 to 4 moves the angle from 30 to 40 radians.
    const float angle = timeUpdate * speed;
    _transposer->body.followOffset = {std::sin(angle) * offset.x, offset.y,
                                      std::cos(angle) * offset.x};
}

void CameraToggleRotator::ActivateHandle() {}

void CameraToggleRotator::Awake() {
    camToggle = GetComponent<CameraToggle>();
    if (!camToggle || !camToggle->cam) {
        Log::Error("CameraToggleRotator on '" + gameObject().Path() +
                   "' needs a CameraToggle with its virtual camera before it on the object; it "
                   "stays still");
        return;
    }
    _transposer = camToggle->cam;
    camToggle->OnActivate.Add(this, &CameraToggleRotator::ActivateHandle);
    camToggle->OnUpdate.Add(this, &CameraToggleRotator::UpdateHandle);
}

void CameraToggleRotator::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("offset", offset)
        .Add("speed", speed)
        .Add("timeUpdate", timeUpdate)
        .Add("camToggle", camToggle);
}

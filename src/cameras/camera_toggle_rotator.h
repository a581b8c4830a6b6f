#pragma once

#include "platform/camera/camera.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

class CameraToggle;

/// Circles the virtual camera of the CameraToggle beside it round its follow target, every
/// frame its toggle updates. Put it after the toggle on the object, so the toggle's camera is
/// known when this wakes.
class CameraToggleRotator : public engine::Component {
    GW_COMPONENT(CameraToggleRotator, "CameraToggleRotator")

    engine::Vector2 offset{
        1, 1};             ///< x: radius of the circle; y: height above the target (world units)
    float speed = 3;       ///< radians per second
    float timeUpdate = 0;  ///< seconds of game time the toggle has updated since creation
    engine::Ref<CameraToggle> camToggle;

    /// Advances `timeUpdate` by the frame time and moves the follow offset along the circle.
    void UpdateHandle();
    /// Runs when the toggle becomes current; the circle needs nothing then.
    void ActivateHandle();

    void Awake() override;
    void Describe(engine::Fields& f) override;

  private:
    // The virtual camera whose follow-offset body is moved (the body lives inside it).
    engine::Ref<engine::VirtualCamera> _transposer;
};

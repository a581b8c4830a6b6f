#pragma once
// The joystick pattern: the drag of one finger, measured between its start and current points
// 10 world units in front of the camera, as an axis of length at most 1 (1.5 units give a full
// axis).

#include "input/input_pattern.h"

namespace GameInput {

class Joystick : public InputPattern {
    GW_COMPONENT(Joystick, "GameInput.Joystick")

    /// Each component in [-1, 1], length at most 1; (0, 0) while idle.
    engine::Vector2 axis{0, 0};
    /// World units of drag that give a full axis.
    const float maxDist = 1.5f;

    /// Width over height of the reference resolution.
    float Ratio() const { return _refResolution.x / _refResolution.y; }

  protected:
    void FinishInput() override;
    void InputProcess() override;

  private:
    const engine::Vector2 _refResolution{800, 600};
};

}  // namespace GameInput

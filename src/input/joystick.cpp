#include "input/joystick.h"

namespace GameInput {

void Joystick::FinishInput() {
    axis = {0, 0};
    InputPattern::FinishInput();
}

// The drag is measured between the start and current points 10 units in front of the camera;
// depth is dropped.
void Joystick::InputProcess() {
    if (!cam) return;
    const engine::Vector3 current = finger->WorldPosition(10, *cam);
    const engine::Vector3 start = finger->StartWorldPosition(10, *cam);
    engine::Vector2 drag{current.x - start.x, current.y - start.y};
    const float length = glm::length(drag);
    if (length > maxDist) drag *= maxDist / length;
    axis = drag / maxDist;
    if (!OnInputProcess.Empty()) OnInputProcess.Invoke(axis);
}

}  // namespace GameInput

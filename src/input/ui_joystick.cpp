#include "input/ui_joystick.h"

#include "input/input_manager.h"
#include "platform/ui/ui.h"

namespace GameInput {

void UIJoystick::Describe(engine::Fields& f) {
    f.Require("baseImage", baseImage).Require("knobImage", knobImage);
}

// Without its pictures the joystick has nothing to show: it never listens to the pattern.
void UIJoystick::Awake() { _complete = !engine::ReportMissingRequired(*this, "no joystick is shown"); }

// Trying again before the first frame covers a manager that registers after this is enabled.
void UIJoystick::Start() {
    Init();
}

void UIJoystick::OnEnable() {
    Init();
}

void UIJoystick::OnDisable() {
    _init = false;
    InputManager* manager = InputManager::Local();
    if (!manager || !manager->joystick) return;
    Joystick& joystick = *manager->joystick;
    joystick.OnStartInput.Remove(this, &UIJoystick::HandleStartInput);
    joystick.OnInputProcess.Remove(this, &UIJoystick::HandleInputProcess);
    joystick.OnFinishInput.Remove(this, &UIJoystick::HandleFinishInput);
}

void UIJoystick::Init() {
    InputManager* manager = InputManager::Local();
    if (_init || !_complete || !manager || !manager->joystick) return;
    engine::RectTransform* base = baseImage->Rect();
    _maxDistance = base ? base->Size().x / 3 : 0;
    _init = true;
    Joystick& joystick = *manager->joystick;
    joystick.OnStartInput.Add(this, &UIJoystick::HandleStartInput);
    joystick.OnInputProcess.Add(this, &UIJoystick::HandleInputProcess);
    joystick.OnFinishInput.Add(this, &UIJoystick::HandleFinishInput);
}

void UIJoystick::HandleStartInput(engine::Vector2 startPos) {
    baseImage->transform().SetPosition({startPos.x, startPos.y, 0});
}

// The axis has y up; canvas y grows downwards.
void UIJoystick::HandleInputProcess(engine::Vector2 axis) {
    knobImage->transform().SetLocalPosition({axis.x * _maxDistance, -axis.y * _maxDistance, 0});
}

void UIJoystick::HandleFinishInput() {
    knobImage->transform().SetLocalPosition({0, 0, 0});
    baseImage->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace GameInput

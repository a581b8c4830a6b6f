/*
 * Turns one held finger into start, per-frame and finish callbacks. SetFinger stores the finger
 * before StartInput, which reads its start position, and Update then calls InputProcess for as
 * long as the finger exists. Subclasses change the reported value by overriding these steps.
 */
#include "input/input_pattern.h"

#include "platform/core/core.h"

namespace GameInput {

void InputPattern::SetFinger(engine::Finger* value) {
    finger = value;
    if (value)
        StartInput();
    else
        FinishInput();
}

void InputPattern::SetActiv(bool value) {
    gameObject().SetActive(value);
    // Only the finish step runs here; the finger stays held until SetFinger replaces or clears it.
    if (!value) FinishInput();
}

void InputPattern::Update() {
    if (finger) InputProcess();
}

// The start position goes out before Init, so the camera is fetched anew at every start.
void InputPattern::StartInput() {
    if (!OnStartInput.Empty()) OnStartInput.Invoke(finger->StartScreenPosition());
    Init();
}

void InputPattern::Init() {
    if (!init) cam = engine::Camera::Main();
    if (!cam)
        engine::Log::Error("Input pattern '" + gameObject().Path() +
                           "' took a finger with no main camera in the scene");
}

void InputPattern::FinishInput() {
    if (!OnFinishInput.Empty()) OnFinishInput.Invoke();
}

void InputPattern::InputProcess() {
    if (!OnInputProcess.Empty()) OnInputProcess.Invoke(finger->ScreenPosition());
}

}  // namespace GameInput

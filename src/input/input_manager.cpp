/*
 * Routes fingers from the world's Input service to one joystick. Awake settles which joystick that
 * is and subscribes, and OnDestroy undoes the subscription. In joystick mode a finger that goes
 * down is handed over only if the joystick holds none, and the same finger going up releases it.
 */
#include "input/input_manager.h"

#include "platform/core/core.h"
#include "platform/input/input.h"

namespace GameInput {

void InputManager::Describe(engine::Fields& f) {
    f.Add("inputMode", inputMode).Add("joystick", joystick).Add("drawPath", drawPath);
}

void InputManager::Awake() {
    LocalGameObject<InputManager>::Awake();
    if (Local() != this) return;  // a duplicate, already on its way out
    if (!joystick) joystick = GetComponent<Joystick>();
    if (!joystick)
        engine::Log::Error("InputManager '" + gameObject().Path() +
                           "' has no joystick; fingers go to no pattern");
    engine::Input& input = world().Get<engine::Input>();
    input.OnFingerDown.Add(this, &InputManager::HandleFingerDown);
    input.OnFingerUp.Add(this, &InputManager::HandleFingerUp);
    subscribed_ = true;
}

void InputManager::OnDestroy() {
    // A duplicate left Awake before subscribing, so it has no handlers to remove.
    if (!subscribed_) return;
    engine::Input& input = world().Get<engine::Input>();
    input.OnFingerDown.Remove(this, &InputManager::HandleFingerDown);
    input.OnFingerUp.Remove(this, &InputManager::HandleFingerUp);
}

void InputManager::SetInputMode(InputMode mode) {
    inputMode = mode;
    if (joystick) joystick->SetActiv(mode == InputMode::Joystick);
}

void InputManager::HandleFingerDown(engine::Finger& finger) {
    CopyFingers();
    // A second finger is ignored while the first is held, and it is not handed over later when the
    // first lifts; it must go down again.
    if (inputMode == InputMode::Joystick && joystick && !joystick->finger)
        joystick->SetFinger(&finger);
}

// Released in every mode, so a finger taken before a mode change still lets go.
void InputManager::HandleFingerUp(engine::Finger& finger) {
    CopyFingers();
    if (joystick && joystick->finger.Is(&finger)) joystick->SetFinger(nullptr);
}

void InputManager::CopyFingers() {
    fingers = world().Get<engine::Input>().Fingers();
}

}  // namespace GameInput

#pragma once
// The scene's finger dispatcher: receives every finger-down and finger-up of the Input service
// and, in joystick mode, gives the first free finger to the joystick pattern. Reached through
// `InputManager::Local()`; it lives and dies with its scene.

#include <cstdint>
#include <vector>

#include "foundation/local_game_object.h"
#include "input/draw_path.h"
#include "input/joystick.h"
#include "platform/data/data.h"

namespace GameInput {

enum class InputMode : std::int32_t { None = 0, Joystick = 1, DrawLine = 2 };

class InputManager : public LocalGameObject<InputManager> {
    GW_COMPONENT(InputManager, "GameInput.InputManager")

    InputMode inputMode = InputMode::None;
    /// Empty in the template: the Joystick on the same object.
    engine::Ref<Joystick> joystick;
    /// Kept for a line-drawing mode; the manager hands it no finger.
    engine::Ref<DrawPath> drawPath;
    /// The live fingers, refreshed at every finger-down and finger-up.
    std::vector<engine::Ref<engine::Finger>> fingers;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    /// Stores `mode`; the joystick's object is active exactly in joystick mode.
    void SetInputMode(InputMode mode);

  private:
    void HandleFingerDown(engine::Finger& finger);
    void HandleFingerUp(engine::Finger& finger);
    void CopyFingers();

    bool subscribed_ = false;
};

}  // namespace GameInput

GW_ENUM_NAMES(GameInput::InputMode, "None", "Joystick", "DrawLine");

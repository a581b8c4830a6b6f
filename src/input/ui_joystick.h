#pragma once
// The on-screen joystick: the base jumps under the finger's start point and the knob sits at
// the joystick's axis times a third of the base's width from its parent's origin. It listens to
// the joystick pattern of the scene's InputManager while enabled.

#include "platform/data/data.h"
#include "platform/ui/ui.h"

namespace GameInput {

class UIJoystick : public engine::Component {
    GW_COMPONENT(UIJoystick, "GameInput.UIJoystick")

    engine::Ref<engine::Image> baseImage;
    /// Placed under the base, so it follows it.
    engine::Ref<engine::Image> knobImage;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Moves the base under `startPos` (screen pixels).
    void HandleStartInput(engine::Vector2 startPos);
    /// Places the knob at `axis` (length up to 1) times the knob's reach.
    void HandleInputProcess(engine::Vector2 axis);
    /// Returns knob and base to their parents' origins.
    void HandleFinishInput();

  private:
    void Init();

    bool _init = false;
    bool _complete = false;  // both pictures are set
    float _maxDistance = 0;  // canvas units
};

}  // namespace GameInput

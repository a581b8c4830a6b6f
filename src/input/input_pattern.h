#pragma once
// Input patterns: components that, while they hold a finger of the Input service, report a
// start (the finger's start pixel), a value every frame and a finish through callbacks.
// The InputManager hands fingers out; a pattern holds its finger by Ref, so a finger that has
// gone reads empty and stops the per-frame reports.

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/input/input.h"
#include "platform/render/render.h"

namespace GameInput {

/// A base for the patterns content names (each declares its own type), never placed itself.
class InputPattern : public engine::Component {
  public:
    /// The finger's start position, screen pixels (origin top-left).
    engine::Callback<engine::Vector2> OnStartInput;
    engine::Callback<> OnFinishInput;
    /// The pattern's value, every frame while it holds a finger.
    engine::Callback<engine::Vector2> OnInputProcess;
    engine::Ref<engine::Finger> finger;

    /// Takes `value` as its finger and starts, or finishes when it is null.
    virtual void SetFinger(engine::Finger* value);
    /// Switches its object on or off; switching off also runs the finish step.
    virtual void SetActiv(bool value);
    void Update() override;

  protected:
    virtual void StartInput();
    virtual void Init();
    virtual void FinishInput();
    /// Reports the finger's screen position (pixels).
    virtual void InputProcess();

    engine::Ref<engine::Camera> cam;
    /// When true, Init keeps the camera it has.
    bool init = false;
};

}  // namespace GameInput

#pragma once
// A pattern that reports its finger's screen position (pixels) every frame.

#include "input/input_pattern.h"

namespace GameInput {

class DrawPath : public InputPattern {
    GW_COMPONENT(DrawPath, "GameInput.DrawPath")

  protected:
    void InputProcess() override;
};

}  // namespace GameInput

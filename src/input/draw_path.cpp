/*
 * Leaves the per-frame step to InputPattern, which reports the finger's screen position.
 */
#include "input/draw_path.h"

namespace GameInput {

void DrawPath::InputProcess() {
    InputPattern::InputProcess();
}

}  // namespace GameInput

#include "input/draw_path.h"

namespace GameInput {

GW_REGISTER_COMPONENT(DrawPath);

void DrawPath::InputProcess() {
    InputPattern::InputProcess();
}

}  // namespace GameInput

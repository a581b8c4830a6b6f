/*
 * Answers key queries from the current world's Input service, looked up on each call, so callers
 * need no world at hand. Each query passes IsKeySupported first, which accepts every key.
 */
#include "input/input_helper.h"

#include "platform/core/core.h"
#include "platform/input/input.h"

namespace GameInput {

namespace {
engine::Input& Keys() {
    return engine::World::Current().Get<engine::Input>();
}
}  // namespace

bool InputHelper::IsKeySupported(engine::Key /*key*/) {
    return true;
}

bool InputHelper::GetKey(engine::Key key) {
    return IsKeySupported(key) && Keys().GetKey(key);
}

bool InputHelper::GetKeyDown(engine::Key key) {
    return IsKeySupported(key) && Keys().GetKeyDown(key);
}

bool InputHelper::GetKeyUp(engine::Key key) {
    return IsKeySupported(key) && Keys().GetKeyUp(key);
}

}  // namespace GameInput

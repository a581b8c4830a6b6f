#pragma once
// Keyboard queries of the running world's Input service.

#include "platform/input/input.h"

namespace GameInput {

class InputHelper {
  public:
    /// True while `key` is held.
    static bool GetKey(engine::Key key);
    /// True in the frame `key` went down.
    static bool GetKeyDown(engine::Key key);
    /// True in the frame `key` went up.
    static bool GetKeyUp(engine::Key key);

  private:
    static bool IsKeySupported(engine::Key key);
};

}  // namespace GameInput

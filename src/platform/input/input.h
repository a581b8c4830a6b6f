#pragma once
// Touch and keys. The world's Input service owns the fingers (touches, the left mouse button,
// scripted fingers), the keys and the mouse buttons; it applies what the window and scripts
// fed it at the start of each frame and raises the finger notifications then. Fingers are
// reached through Ref<Finger> and read empty from the frame after they lift; screen pixels
// (origin top-left, y down) are those of the Renderer's screen, and a Camera turns them into
// world points. FingerDragUpdater reports the drag to methods bound by name.

#include "platform/input/finger.h"
#include "platform/input/finger_drag_updater.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"
#include "platform/input/method_binding.h"

namespace engine {
/// Makes finger drag updaters loadable from content files.
void RegisterInputComponents();
}  // namespace engine

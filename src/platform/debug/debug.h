#pragma once
// Debug views over the running game, opened and closed with F3: the overlay window (frame times,
// draw calls, time scale, the object tree with every component's fields). It stands on the
// window's SDL2 / OpenGL context and the Renderer; it is created with a window and destroyed
// before its world.

#include "platform/debug/debug_overlay.h"

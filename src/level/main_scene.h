#pragma once
// The shipped main scene as whole-game runs start it (scenarios, developer tools): at a chosen
// level, with every room it lists.

#include "platform/core/core.h"

class RoomBehav;

namespace MainScene {

/// How many rooms the main scene lists (0 when it does not load).
int RoomCount();
/// Saves `level` in the installed preference store, instantiates the main scene in `world`,
/// steps one frame so that the room is loaded, and returns it; null, with an error line, when
/// the scene does not load.
RoomBehav* StartAt(engine::World& world, int level);

}  // namespace MainScene

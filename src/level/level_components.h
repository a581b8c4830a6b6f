#pragma once

/// Makes the game and room managers, rooms, analytics and the autoplayer loadable from content files.
void RegisterLevelComponents();

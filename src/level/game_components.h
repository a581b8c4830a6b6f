#pragma once

/// Makes every component type of the engine and the game loadable from content files; a
/// program that reads the game's content calls it once before the first load.
void RegisterGameComponents();

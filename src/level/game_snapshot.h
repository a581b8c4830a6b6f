#pragma once
// The game's sections of the state dump (--dump): level, room, tree, screen and world texts,
// panels, lit stars, the music playing, the coins and hats of the wardrobe.

/// Registers the sections; call once before the application runs.
void AddGameSnapshotSections();

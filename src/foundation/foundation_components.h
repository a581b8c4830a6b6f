#pragma once

/// Makes player data, settings and the wardrobe loadable from content files, and names the
/// game's layers for them.
void RegisterFoundationComponents();

#pragma once

/// Makes the tree, its drawers and what it wears loadable from content files.
void RegisterTreeComponents();

#pragma once

/// Makes props, the sawmill and their effects loadable from content files.
void RegisterPropComponents();

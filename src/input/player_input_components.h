#pragma once

/// Makes the input manager and its patterns loadable from content files.
void RegisterPlayerInputComponents();

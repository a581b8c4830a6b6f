#pragma once

/// Makes camera toggles and scene utilities loadable from content files.
void RegisterCameraToolComponents();

#pragma once

/// Makes townspeople movers and animator controllers, and the clip randomising state hook loadable from content files.
void RegisterCrowdComponents();

#pragma once
// Haptic feedback by index: 0 selection, 1 success, 2 warning, 3 failure, 4 light, 5 medium,
// 6 and above heavy impact. The vibration setting gates it through the haptics switch.

#include "foundation/singleton.h"
#include "platform/data/component_types.h"

class VibrateManager : public Singleton<VibrateManager> {
    GW_COMPONENT(VibrateManager, "VibrateManager")

    /// Requests one haptic of the kind at `index` (clamped down to heavy impact).
    void Vibrate(int index);
};

#pragma once
// Haptic feedback by index: 0 selection, 1 success, 2 warning, 3 failure, 4 light, 5 medium,
// 6 and above heavy impact. The vibration setting gates it through the haptics switch.

#include <array>

#include "foundation/singleton.h"
#include "platform/data/data.h"

class VibrateManager : public Singleton<VibrateManager> {
    GW_COMPONENT(VibrateManager, "VibrateManager")

    /// Requests one haptic of the kind at `index` (clamped down to heavy impact).
    void Vibrate(int index);
    /// As Vibrate, unless this kind was asked for here less than `minGap` seconds of real time
    /// ago: pulses that follow quick events (a burst of swallows) stay a few per second.
    void VibrateAtMostEvery(int index, float minGap);

  private:
    static constexpr int kKinds = 7;
    std::array<double, kKinds> lastPulse_{-1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9};
};

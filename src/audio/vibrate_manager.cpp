/*
 * Folds an index into a haptic kind and requests the pulse, with an optional minimum gap per kind.
 */
#include "audio/vibrate_manager.h"

#include "platform/core/core.h"
#include "platform/services/services.h"

namespace {
int KindOf(int index) { return index < 6 ? index : 6; }
}  // namespace

void VibrateManager::Vibrate(int index) {
    world().Get<engine::Haptics>().Play(static_cast<engine::HapticKind>(KindOf(index)));
}

void VibrateManager::VibrateAtMostEvery(int index, float minGap) {
    const int kind = KindOf(index);
    if (kind < 0) return Vibrate(index);
    double& last = lastPulse_[static_cast<std::size_t>(kind)];
    const double now = world().time().UnscaledNow();
    if (now - last < minGap) return;
    // Dropped requests leave this time alone: with a gap of 0.25, requests at 10, 10.125 and 10.25
    // play the first and third.
    last = now;
    Vibrate(index);
}

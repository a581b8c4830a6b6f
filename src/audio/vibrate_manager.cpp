#include "audio/vibrate_manager.h"

#include "platform/services/haptics.h"

GW_REGISTER_COMPONENT(VibrateManager);

void VibrateManager::Vibrate(int index) {
    const int kind = index < 6 ? index : 6;
    world().Get<engine::Haptics>().Play(static_cast<engine::HapticKind>(kind));
}

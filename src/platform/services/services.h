#pragma once
// The game's services beside sound: haptic feedback (one global switch, rumble on a connected
// game controller through SDL, a record of every request) and the analytics client
// (progression events as JSON lines in the data directory, queued until it is initialised).
// Both are plain objects; the running world holds one of each as a service
// (`world.Get<Haptics>()`, `world.Get<AnalyticsClient>()`), living as long as the world.

#include "platform/services/analytics_client.h"
#include "platform/services/haptics.h"

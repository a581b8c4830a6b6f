/*
 * Names the game's layers, then registers the foundation's component types.
 */
#include "foundation/foundation_components.h"

#include "foundation/game_layers.h"
#include "foundation/player_data.h"
#include "foundation/settings_controller.h"
#include "foundation/wardrobe.h"
#include "platform/data/data.h"

void RegisterFoundationComponents() {
    // Content files refer to layers by name, so the names must exist before such content is read.
    GameLayers::Name();
    engine::ComponentTypes::Register<AppData::PlayerData>();
    engine::ComponentTypes::Register<Settings::SettingsController>();
    engine::ComponentTypes::Register<AppData::Wardrobe>();
}

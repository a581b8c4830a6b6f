/*
 * Registers the five component types of this directory, one line each, among them RoomBehav, which
 * RoomManager requires at the root of every room template; a new type needs its own line.
 */
#include "level/level_components.h"

#include "level/analytics_eventer.h"
#include "level/auto_player.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/data/data.h"

void RegisterLevelComponents() {
    engine::ComponentTypes::Register<Scripts::Analytics::AnalyticsEventer>();
    engine::ComponentTypes::Register<AutoPlayer>();
    engine::ComponentTypes::Register<GameManager>();
    engine::ComponentTypes::Register<RoomBehav>();
    engine::ComponentTypes::Register<RoomManager>();
}

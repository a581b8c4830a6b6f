// Every room of the game, played through by the autoplay bot: the tree reaches the end of the
// room's path, swallows something on the way, and the finish station takes its props back.
#include <gtest/gtest.h>

#include "foundation/player_data.h"
#include "level/auto_player.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/data/template.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

namespace {

int RoomCount() {
    engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
    if (!scene) return 0;
    for (const auto& node : scene.value->Root().children) {
        for (const auto& entry : node.components) {
            if (entry.type->name != "RoomManager") continue;
            return static_cast<int>(entry.layers.front().fields.value("rooms", engine::Json::array()).size());
        }
    }
    return 0;
}

class EveryRoom : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRoom, TheBotReachesTheStation) {
    const int level = GetParam();
    Prefs().SetInt("lvl", level);
    engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
    ASSERT_TRUE(scene) << scene.errors.front();
    engine::InstantiateScene(world, *scene.value);
    world.CreateObject("Bot").AddComponent<AutoPlayer>();
    Step();
    RoomManager& rooms = *GameManager::Instance().roomManager;
    ASSERT_EQ(rooms.CurentRoomIndex(), level);
    RoomBehav* room = rooms.CurentRoom();
    // Generous: the bot waits a moment at the menu, and the longest room takes about a minute.
    const int maxFrames = 240 * 30;
    for (int frame = 0; frame < maxFrames && room->tree->State() != TreeState::VacuumProcess; ++frame)
        world.Run(1, 1.0f / 30);
    ASSERT_EQ(room->tree->State(), TreeState::VacuumProcess) << "the tree reached an end of the path";
    EXPECT_GT(room->tree->VacuumPropList().size(), 0u);
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom, ::testing::Range(0, RoomCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "room_" + std::to_string(info.param + 1); });

}  // namespace

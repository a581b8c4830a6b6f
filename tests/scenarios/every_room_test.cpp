// Every room of the game, played through by the autoplay bot: the tree reaches the end of the
// room's path with two or three stars' worth of props, and the finish station takes them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crowd/npc_mover.h"
#include "foundation/player_data.h"
#include "level/auto_player.h"
#include "level/main_scene.h"
#include "level/room_behav.h"
#include "platform/core/random.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

namespace {

class EveryRoom : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRoom, TheBotReachesTheStation) {
    const int level = GetParam();
    RoomBehav* room = MainScene::StartAt(world, level);
    ASSERT_NE(room, nullptr);
    world.CreateObject("Bot").AddComponent<AutoPlayer>();
    // Generous: the bot waits a moment at the menu, and the longest room takes about a minute.
    const int maxFrames = 240 * 30;
    for (int frame = 0; frame < maxFrames && room->tree->State() != TreeState::VacuumProcess; ++frame)
        world.Run(1, 1.0f / 30);
    ASSERT_EQ(room->tree->State(), TreeState::VacuumProcess) << "the tree reached an end of the path";
    EXPECT_GE(room->allProgress, 0.6f) << "the bot earns two or three stars";
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), level + 1);
}

// While the menu shows the room, every townsperson finds walk points and walks between them (one
// that found a single point walks there and stays); none pushes against furniture for long (a
// walker that makes almost no headway is stalled).
TEST_P(EveryRoom, TownspeopleWalkAndAreNotHeldByFurniture) {
    engine::Random::Seed(11);
    ASSERT_NE(MainScene::StartAt(world, GetParam()), nullptr);
    struct Watch {
        engine::Ref<NPCMover> npc;
        engine::Vector3 last;
        float walked = 0, stalled = 0, longestStall = 0;
    };
    std::vector<Watch> watches;
    for (NPCMover* npc : world.FindAll<NPCMover>()) watches.push_back({npc, npc->transform().Position()});
    ASSERT_FALSE(watches.empty());
    constexpr float kDtMenu = 1.0f / 30;
    for (int frame = 0; frame < 40 * 30; ++frame) {
        world.Run(1, kDtMenu);
        for (Watch& w : watches) {
            if (!w.npc) continue;
            const engine::Vector3 at = w.npc->transform().Position();
            const float moved = glm::length(engine::Vector3(at.x - w.last.x, 0, at.z - w.last.z));
            w.last = at;
            w.walked += moved;
            const bool pushing = w.npc->State() == NPCState::Walk && w.npc->Speed() > 0 &&
                                 moved < 0.2f * w.npc->Speed() * kDtMenu;
            w.stalled = pushing ? w.stalled + kDtMenu : 0;
            w.longestStall = std::max(w.longestStall, w.stalled);
        }
    }
    for (const Watch& w : watches) {
        ASSERT_TRUE(w.npc) << "a townsperson left the room while nobody chased it";
        const std::string name = w.npc->gameObject().Path();
        EXPECT_FALSE(w.npc->Points().empty()) << name << " found no walk points";
        if (w.npc->Points().size() > 1) {
            EXPECT_GT(w.walked, 1.0f) << name << " never walked";
        }
        EXPECT_LE(w.longestStall, 3.0f) << name << " pushed against something for " << w.longestStall << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom, ::testing::Range(0, MainScene::RoomCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "room_" + std::to_string(info.param + 1); });

}  // namespace

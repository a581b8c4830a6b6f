// Every room of the game, played through by the autoplay bot: the tree reaches the end of the
// room's path with two or three stars' worth of props, and the finish station piles them in the
// bottle.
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
#include "props/prop.h"
#include "props/sawmill.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

namespace {

class EveryRoom : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRoom, TheBotReachesTheStation) {
    const int level = GetParam();
    RoomBehav* room = MainScene::StartAt(world, level);
    ASSERT_NE(room, nullptr);
    engine::SceneObject& bot = world.CreateObject("Bot");
    bot.AddComponent<AutoPlayer>();
    // Generous: the bot waits a moment at the menu, and the longest room takes about a minute.
    const int maxFrames = 240 * 30;
    for (int frame = 0; frame < maxFrames && room->tree->State() != TreeState::VacuumProcess; ++frame)
        world.Run(1, 1.0f / 30);
    ASSERT_EQ(room->tree->State(), TreeState::VacuumProcess) << "the tree reached an end of the path";
    EXPECT_GE(room->allProgress, 0.6f) << "the bot earns two or three stars";
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), level + 1);

    // The station takes every swallowed prop back and piles it in the bottle at its bottle size
    // (the bot leaves first: it would press next and take the room away).
    world.Destroy(bot);
    world.Run(9 * 30, 1.0f / 30);
    const engine::Transform& pile = room->finishController->rotateBase->transform;
    for (const engine::Ref<Prop>& swallowed : room->tree->VacuumPropList()) {
        ASSERT_TRUE(swallowed);
        const Prop& prop = *swallowed;
        const std::string name = prop.gameObject().Path();
        EXPECT_TRUE(prop.gameObject().ActiveInHierarchy()) << name;
        EXPECT_EQ(prop.transform().Parent(), &pile) << name;
        EXPECT_LT(glm::distance(prop.transform().LocalScale(), engine::Vector3(1, 1, 1)), 1e-3f) << name;
        if (prop.model) {
            EXPECT_EQ(prop.model->transform.LocalScale(), prop.inBottleSize) << name;
        }
    }
}

// While the menu shows the room, every townsperson finds walk points and walks between them (one
// that found a single point walks there and stays); none pushes against furniture for long (a
// walker that makes almost no headway is stalled).
TEST_P(EveryRoom, TownspeopleWalkAndAreNotHeldByFurniture) {
    world.random().Seed(11);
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

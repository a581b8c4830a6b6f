// The whole loop of the shipped game, played for real in one process: menu, start, steer left
// and right, swallow, finish, the station's unloading, next level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/coins.h"
#include "foundation/player_data.h"
#include "foundation/wardrobe.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/app/application.h"
#include "platform/data/template.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/analytics_client.h"
#include "platform/ui/ui_system.h"
#include "props/prop.h"
#include "support/game_fixture.h"
#include "tree/hat_wearer.h"
#include "tree/tree_controller.h"

namespace {

// Every test gets the shipped scene at its first level's menu, with a preference store in a
// temporary directory of its own, so progress and coins start fresh and really reach the disk.
class LevelScenario : public GameFixture {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("gw-level-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // The store goes in before the scene, so objects that read preferences as they start find
        // this one.
        engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir_));
        engine::LoadResult scene = engine::Templates::Load("scenes/main.json");
        // A fatal failure here skips the test body, but TearDown still runs and removes the
        // directory.
        ASSERT_TRUE(scene) << scene.errors.front();
        engine::InstantiateScene(world, *scene.value);
        Step();
    }
    void TearDown() override {
        // The fixture winds down first, while the directory its store was opened in still exists.
        GameFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // Asks the manager on each call because going to the next level replaces the room; a reference
    // kept across that step would still mean the old one.
    RoomBehav& Room() { return *GameManager::Instance().roomManager->CurentRoom(); }
    // The events as (status, level name) pairs in recorded order. Tests compare the whole list, so
    // a duplicate or an extra event fails as surely as a missing one.
    std::vector<std::pair<std::string, std::string>> Events() {
        std::vector<std::pair<std::string, std::string>> events;
        for (const auto& e : world.Get<engine::AnalyticsClient>().Events())
            events.emplace_back(std::string(engine::ProgressionStatusName(e.status)), e.name);
        return events;
    }
    // Swings the head from side to side with a finger until the level finishes.
    void PlayUntilFinished(float maxSeconds) {
        engine::Input& input = world.Get<engine::Input>();
        input.FingerDown(0, {270, 700});
        float x = 270, dx = 12;
        // Running out of time ends the loop without a failure, so callers check afterwards that
        // the level finished.
        for (int frame = 0; Room().inGame && frame < maxSeconds / kDt; ++frame) {
            // The turn comes one step after the limit is passed: from 270 the finger reaches 474
            // after 17 moves, then goes back to 462; on the left it reaches 66 and returns to 78.
            if (x > 470 || x < 70) dx = -dx;
            x += dx;
            input.FingerMove(0, {x, 700});
            Step();
        }
        input.FingerUp(0);
    }
    // Two quick taps at `pixel`, as a player's double tap: the second lands while the window
    // that the first one closed is still closing.
    void DoubleTap(engine::Vector2 pixel) {
        engine::Input& input = world.Get<engine::Input>();
        for (int tap = 0; tap < 2; ++tap) {
            input.FingerDown(0, pixel);
            Step(3);
            input.FingerUp(0);
            Step(4);
        }
    }
    std::filesystem::path dir_;
};

TEST_F(LevelScenario, MenuStartSwallowFinishUnloadNext) {
    AppData::PlayerData& player = AppData::PlayerData::Instance();
    ASSERT_EQ(player.Lvl(), 0);
    EXPECT_EQ(GameManager::Instance().roomManager->CurentRoomIndex(), 0);
    // Start is recorded while the menu still waits, before the button is pressed. The outer
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}}));
    ASSERT_GT(Room().PropCount(), 0);

    ASSERT_TRUE(engine::ClickButton(world, "StartButton"));
    Step();
    EXPECT_TRUE(Room().inGame);
    EXPECT_EQ(Room().tree->State(), TreeState::Move);
    PlayUntilFinished(300);
    ASSERT_FALSE(Room().inGame) << "the tree reached the end of the path";

    // Good only until NextButton is clicked below, since that replaces the room.
    RoomBehav& room = Room();
    const auto swallowed = room.tree->VacuumPropList().size();
    EXPECT_GT(swallowed, 0u);
    EXPECT_FLOAT_EQ(room.allProgress, static_cast<float>(swallowed) / room.PropCount());
    EXPECT_EQ(player.Best(), room.Score());
    EXPECT_EQ(player.Lvl(), 1);
    // Worked out again from the score and the share of props swallowed, then compared with both
    // the room's figure and the player's balance.
    const int coins = AppData::CoinsFor(room.Score(), AppData::StarsFor(room.allProgress));
    EXPECT_GT(coins, 0);
    EXPECT_EQ(room.coinsEarned, coins);
    EXPECT_EQ(player.Money(), 1000 + coins);
    EXPECT_EQ(room.tree->State(), TreeState::VacuumProcess);
    Simulate(6);  // the station unloads over 5 s, the finish screen counts for 5 s
    for (const auto& prop : room.tree->VacuumPropList())
        EXPECT_TRUE(prop && prop->gameObject().ActiveSelf()) << "every prop stands in the bottle";

    world.SendApplicationPause(true);
    // Opening the store again from the directory makes the next reads show what the pause wrote to
    // disk, not values still held in memory.
    engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir_));
    EXPECT_EQ(engine::Preferences(world).GetInt("lvl"), 1) << "the flush at the pause kept the level";
    EXPECT_EQ(engine::Preferences(world).GetInt("money"), 1000 + coins) << "and the coins";

    ASSERT_TRUE(engine::ClickButton(world, "NextButton"));
    Step(2);
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}, {"Complete", "Level-0"}, {"Start", "Level-1"}}));
    EXPECT_FALSE(Room().inGame);
    EXPECT_EQ(Room().tree->State(), TreeState::Idle);
}

TEST_F(LevelScenario, DoubleTapsOnStartAndNextStartFinishAndBuildEachLevelOnce) {
    // Where the start button and, later, the next button sit on the 540x960 screen.
    const engine::Vector2 button{270, 810};
    engine::UiSystem& ui = world.Get<engine::UiSystem>();
    // Ties the fixed pixel to the button: if the layout moves, the test stops here instead of
    // tapping beside it.
    ASSERT_EQ(ui.SelectableAt(button), engine::FindButton(world, "StartButton"));
    DoubleTap(button);
    EXPECT_TRUE(Room().inGame);
    PlayUntilFinished(300);
    ASSERT_TRUE(Room().Finished());
    Simulate(6);
    ASSERT_EQ(ui.SelectableAt(button), engine::FindButton(world, "NextButton"));
    DoubleTap(button);
    Step(2);
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}, {"Complete", "Level-0"}, {"Start", "Level-1"}}));
    // A second advance from the second tap would show here as another room, or below as an index
    // or level of 2.
    EXPECT_EQ(world.FindAll<RoomBehav>().size(), 1u) << "one room is built for the next level";
    EXPECT_EQ(GameManager::Instance().roomManager->CurentRoomIndex(), 1);
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), 1);

    // The same pixel serves the new room's start button; without a start there could be no
    // Complete for Level-1.
    DoubleTap(button);
    PlayUntilFinished(300);
    Step();
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}, {"Complete", "Level-0"}, {"Start", "Level-1"},
                                             {"Complete", "Level-1"}}));
}

// The game's own guard, behind the closing windows: a start or an advance already under way does
// nothing, whoever calls it.
TEST_F(LevelScenario, StartingOrAdvancingALevelAlreadyUnderWayDoesNothing) {
    // Calls the manager directly, so no closing window can swallow a repeated call and only its
    // own checks stand in the way.
    GameManager& game = GameManager::Instance();
    game.NextLevel();
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}})) << "the menu's level has not finished";
    game.StartLevel();
    game.StartLevel();
    PlayUntilFinished(300);
    // The level is over but its room is still there: a start now must not set it going again.
    game.StartLevel();
    Step();
    // Kept only to compare addresses, never to be read, because NextLevel takes this room away.
    RoomBehav* finished = &Room();
    game.NextLevel();
    game.NextLevel();
    Step();
    EXPECT_NE(&Room(), finished);
    EXPECT_EQ(world.FindAll<RoomBehav>().size(), 1u);
    EXPECT_EQ(Events(), (decltype(Events()){{"Start", "Level-0"}, {"Complete", "Level-0"}, {"Start", "Level-1"}}));
}

// The hat's clone lies below the head that squashes and turns, and its parts draw in the world.
void ExpectHatOnHead(const TreeController& tree, const engine::Template& model) {
    // The search starts at endModel, so a wearer elsewhere in the tree does not count. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    const HatWearer* wearer = tree.endModel->GetComponentInChildren<HatWearer>();
    ASSERT_TRUE(wearer);
    const engine::SceneObject* hat = wearer->Shown();
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->name, model.Root().name);
    const auto parts = hat->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Expects as many mesh renderers as the model's root has direct children, so a hat with meshes
    // nested deeper would need another count.
    EXPECT_EQ(parts.size(), model.Root().children.size());
    for (const engine::MeshRenderer* part : parts) {
        EXPECT_TRUE(part->IsActiveAndEnabled());
    }
}

TEST_F(LevelScenario, TheWornHatSitsOnTheHeadInTheMenuInPlayAtTheFinishAndInTheNextRoom) {
    AppData::Wardrobe& wardrobe = *world.FindFirst<AppData::Wardrobe>();
    ASSERT_TRUE(wardrobe.Buy(0));
    Step();
    const engine::Template& cap = *wardrobe.Model(0);
    ExpectHatOnHead(*Room().tree, cap);
    // The head's world scale before play, against which the hat's world scale is measured in each
    // frame below.
    const engine::Vector3 restScale = Room().tree->endModel->transform.LossyScale();

    ASSERT_TRUE(engine::ClickButton(world, "StartButton"));
    Step();
    bool squashed = false;
    engine::Input& input = world.Get<engine::Input>();
    input.FingerDown(0, {270, 700});
    for (int frame = 0; Room().inGame && frame < 300 / kDt; ++frame) {
        // Swings between 120 and 420 pixels, about 126 frames to a full swing, starting from the
        // 270 where the finger went down.
        input.FingerMove(0, {270.0f + 150.0f * std::sin(frame * 0.05f), 700});
        Step();
        const HatWearer& wearer = *Room().tree->endModel->GetComponentInChildren<HatWearer>();
        const engine::Vector3 scale = wearer.Shown()->transform.LossyScale();
        // One frame is enough to set the flag. The limit is on the length of the difference: 0.03
        // on all three axes gives about 0.052 and counts.
        if (glm::length(scale - restScale) > 0.05f) squashed = true;
    }
    input.FingerUp(0);
    ASSERT_FALSE(Room().inGame);
    EXPECT_TRUE(squashed) << "the hat squashed with the head at a swallow";
    ExpectHatOnHead(*Room().tree, cap);

    // -1 stands for no hat. Hat 0 stays owned, so it can be put on again below without buying it.
    ASSERT_TRUE(wardrobe.Wear(-1));
    Step();
    EXPECT_FALSE(Room().tree->endModel->GetComponentInChildren<HatWearer>()->Shown());
    ASSERT_TRUE(wardrobe.Wear(0));
    Simulate(6);
    ASSERT_TRUE(engine::ClickButton(world, "NextButton"));
    Step(2);
    // The new room has its own tree, so the hat must have been put on that head from the
    // wardrobe's choice.
    ExpectHatOnHead(*Room().tree, cap);
}

}  // namespace

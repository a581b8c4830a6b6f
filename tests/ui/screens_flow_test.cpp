// The screens in the level flow: the game's managers, the first room and the screen templates,
// driven through menu, start, play, finish and next by button clicks.
#include <climits>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/data/template.h"
#include "platform/render/renderer.h"
#include "platform/services/analytics_client.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace {

// "Game" carries both managers, so the roomManager field names its own object. The list has a
// single room, which leaves later levels no other room to load.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
  {"name": "PlayerData", "components": [{"type": "AppData.PlayerData"}]},
  {"name": "Settings", "components": [{"type": "Settings.SettingsController"}]},
  {"name": "Vibrate", "components": [{"type": "VibrateManager"}]},
  {"name": "Analytics", "components": [{"type": "Scripts.Analytics.AnalyticsEventer"}]},
  {"template": "templates/ui/speaker.json"},
  {"template": "templates/ui/screens.json"},
  {"name": "Game", "components": [
    {"type": "GameManager", "fields": {"cam": "Camera", "roomManager": "Game", "playerTreePrefab": "templates/tree.json",
                                       "menuMusic": "music_menu", "gamePlayMusic": "music_game"}},
    {"type": "RoomManager", "fields": {"rooms": ["rooms/room_01.json"]}}]}
]})";

// The constructor builds the scene but runs no frame, so a test can still change the room list
// before the game manager starts.
class ScreensFlowTest : public GameFixture {
  protected:
    ScreensFlowTest() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        engine::LoadResult scene = engine::Templates::Parse(kScene, "flow.json");
        EXPECT_TRUE(scene) << (scene.errors.empty() ? "" : scene.errors.front());
        engine::InstantiateScene(world, *scene.value);
    }
    // Steps at 30 frames a second: 0.1 s is 3 frames and 5.3 s is 159. Rounding keeps a product
    // just below a whole number from losing a frame.
    void Run(float seconds) { world.Run(static_cast<int>(std::lround(seconds * 30)), 1.0f / 30); }
    // A failed ASSERT leaves just this helper, not the test that called it. The half second
    // afterwards gives the windows time to open or close.
    void Click(const char* button) {
        ASSERT_TRUE(engine::ClickButton(world, button)) << button;
        Run(0.5f);
    }
    bool Open(const char* panel) const {
        return world.Find("Screens/" + std::string(panel))
            ->GetComponent<engine::UiWindow>()
            ->IsOn();
    }
    const std::string& Text(const char* path) const {
        return world.Find("Screens/" + std::string(path))->GetComponent<engine::ScreenText>()->text;
    }
    /// Plays the first room with its path cut to six units, its props (townspeople too) switched
    /// off unless `withProps`; call before the first frame.
    void UseShortRoom(bool withProps) {
        // The room is edited in memory and parsed under a name of its own; the content file stays
        // as it is.
        std::ifstream in(engine::Templates::ContentRoot() / "rooms/room_01.json");
        nlohmann::json room = nlohmann::json::parse(in);
        for (nlohmann::json& child : room["children"]) {
            if (child["name"] == "Path")
                child["components"][0]["fields"]["points"] = nlohmann::json::parse(
                    R"([{"position": [0, 1.4, 0]}, {"position": [0, 1.4, 3]}, {"position": [0, 1.4, 6]}])");
            if (!withProps && (child["name"] == "Props" || child["name"] == "Townspeople")) child["active"] = false;
        }
        engine::LoadResult parsed = engine::Templates::Parse(room.dump(), "rooms/short_room.json");
        ASSERT_TRUE(parsed) << parsed.errors.front();
        // The manager's Start loads a room, so the list has to be replaced before that happens.
        GameManager::Instance().roomManager->rooms = {{"rooms/short_room.json", parsed.value}};
    }
    void PlayUntilTheFinishScreenCounted() {
        Click("StartButton");
        // Gives up after 600 steps of 0.1 s, a minute of game time, so a tree that never arrives
        // fails the test instead of hanging it.
        for (int tenths = 0; !Open("FinishPanel") && tenths < 600; ++tenths) Run(0.1f);
        ASSERT_TRUE(Open("FinishPanel")) << "the tree reaches the end of the path";
        // The count takes 51 steps of 0.1 s, 5.1 s in all; the rest is margin for the reveal.
        Run(5.3f);
    }
    // Looked up on each call because the current room changes between levels. A room must have
    // been loaded first.
    RoomBehav& Room() const { return *GameManager::Instance().roomManager->CurentRoom(); }
};

TEST_F(ScreensFlowTest, MenuStartPlayFinishAndNextShowTheirTexts) {
    Run(0.5f);
    EXPECT_TRUE(Open("Menu"));
    EXPECT_FALSE(Open("GamePanel"));

    Click("StartButton");
    EXPECT_FALSE(Open("Menu")) << "the start button closes the menu";
    EXPECT_TRUE(Open("GamePanel"));
    EXPECT_EQ(Text("GamePanel/LevelText"), "LEVEL 1");

    float waited = 0;
    while (!Open("FinishPanel") && waited < 120) {
        Run(0.1f);
        waited += 0.1f;
    }
    ASSERT_TRUE(Open("FinishPanel")) << "the tree reaches the end of the path";
    // Copied, because Text returns a reference to the live text and the value is compared again
    // after the count.
    const std::string score = Text("GamePanel/ScoreText");
    EXPECT_FALSE(score.empty()) << "the tree swallowed something on the way";
    EXPECT_FALSE(world.Find("Screens/FinishPanel/Card/NextButton")->ActiveSelf());

    Run(5.3f);
    EXPECT_EQ(Text("FinishPanel/Card/ScoreText"), "SCORE: " + score);
    // The caption names the level just finished, although the player's level index has moved on by
    // now.
    EXPECT_EQ(Text("FinishPanel/Caption/CompleteText"), "<wave>LEVEL 1\nCLEAN!</wave>");
    EXPECT_EQ(Text("FinishPanel/Card/BestText"), "BEST: " + score);

    Click("NextButton");
    EXPECT_FALSE(Open("FinishPanel")) << "next closes the finish screen";
    EXPECT_FALSE(Open("GamePanel"));
    EXPECT_TRUE(Open("Menu"));

    Click("StartButton");
    EXPECT_EQ(Text("GamePanel/LevelText"), "LEVEL 2")
        << "the gameplay panel opens anew for the next level";
}

TEST_F(ScreensFlowTest, ARoomWithoutActivePropsFinishesAtNoughtPercent) {
    UseShortRoom(false);
    Run(0.5f);
    // Guards the premise of the test: with both groups switched off, no prop is left to count.
    ASSERT_EQ(Room().PropCount(), 0);
    PlayUntilTheFinishScreenCounted();
    // Nought out of nought must give 0; a NaN from dividing by the count would fail this
    // comparison.
    EXPECT_EQ(Room().allProgress, 0.0f);
    EXPECT_EQ(Text("FinishPanel/Card/Bar/Percent"), "%") << "the share shows as nothing counted";
    // Finishing with nothing swallowed still advances the level, from index 0 to 1.
    EXPECT_EQ(AppData::PlayerData::Instance().Lvl(), 1);
}

// The highest index a level can hold: its caption and the level after it do not wrap to negative
// (which would load the room before the first).
TEST_F(ScreensFlowTest, TheHighestLevelIndexCaptionsAndAdvancesWithoutWrapping) {
    UseShortRoom(true);
    Run(0.5f);
    AppData::PlayerData& player = AppData::PlayerData::Instance();
    // Set after the first room has loaded, so the short room is played while the player already
    // holds the highest index.
    player.SetLvl(INT_MAX);
    PlayUntilTheFinishScreenCounted();
    // Finishing would add one, so the index has to stay at its limit.
    EXPECT_EQ(player.Lvl(), INT_MAX);
    EXPECT_EQ(Text("FinishPanel/Caption/CompleteText"), "<wave>LEVEL 2147483647\nCLEAN!</wave>");
    Click("NextButton");
    Click("StartButton");
    // The panel shows the index plus one, 2147483648, which no longer fits an int. The analytics
    // name below uses the index itself.
    EXPECT_EQ(Text("GamePanel/LevelText"), "LEVEL 2147483648");
    EXPECT_EQ(world.Get<engine::AnalyticsClient>().Events().back().name, "Level-2147483647");
}

}  // namespace

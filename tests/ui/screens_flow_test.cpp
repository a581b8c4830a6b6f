// The screens in the level flow: the game's managers, the first room and the screen templates,
// driven through menu, start, play, finish and next by button clicks.
#include "platform/data/template.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace {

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

class ScreensFlowTest : public GameFixture {
  protected:
    ScreensFlowTest() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        engine::LoadResult scene = engine::Templates::Parse(kScene, "flow.json");
        EXPECT_TRUE(scene) << (scene.errors.empty() ? "" : scene.errors.front());
        engine::InstantiateScene(world, *scene.value);
    }
    void Run(float seconds) { world.Run(static_cast<int>(seconds * 30 + 0.5f), 1.0f / 30); }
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
    const std::string score = Text("GamePanel/ScoreText");
    EXPECT_FALSE(score.empty()) << "the tree swallowed something on the way";
    EXPECT_FALSE(world.Find("Screens/FinishPanel/Card/NextButton")->ActiveSelf());

    Run(5.3f);
    EXPECT_EQ(Text("FinishPanel/Card/ScoreText"), "SCORE: " + score);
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

}  // namespace

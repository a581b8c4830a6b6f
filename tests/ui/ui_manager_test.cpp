/*
 * Drives the UI panels of a simulated scene: the tests open and close them by direct calls, button
 * clicks or the back key, advance time with Step or Simulate, then read back open states, texts,
 * scales and colours. Transitions take time, so settled states are checked about half a second
 * later, while a check placed straight after a call pins what must hold before the next frame.
 */
#include "ui/ui_manager.h"

#include "platform/input/input_system.h"
#include "screens_rig.h"
#include "ui/ui_game_play.h"

namespace {

class PanelsTest : public ScreensRig {};

TEST_F(PanelsTest, TheMenuIsOpenAtStartAndEveryOtherPanelClosed) {
    Step();
    EXPECT_TRUE(Open("Menu"));
    for (const char* panel : {"GamePanel", "FinishPanel", "SettingsPanel", "TimerPopup"})
        EXPECT_FALSE(Open(panel)) << panel;
    EXPECT_FALSE(Object("BlackScreen").ActiveSelf());
}

TEST_F(PanelsTest, GameplayPanelWritesTheLevelAtEachOpeningOnly) {
    // The stored level counts from zero and the caption from one, so 0 reads "LEVEL 1" and 9 reads
    // "LEVEL 10".
    const std::pair<int, const char*> cases[] = {{0, "LEVEL 1"}, {9, "LEVEL 10"}};
    for (auto [lvl, caption] : cases) {
        Player().SetLvl(lvl);
        Ui().SetActivGamePanel(true);
        Step();
        EXPECT_EQ(Text("GamePanel/LevelText"), caption);
        // In the first case the level becomes 5, so a rewrite would read "LEVEL 6"; the caption
        // has to stay at "LEVEL 1".
        Player().SetLvl(lvl + 5);
        Ui().SetActivGamePanel(true);  // already open: no second opening
        Step();
        EXPECT_EQ(Text("GamePanel/LevelText"), caption);
        // Without closing the panel and letting the close finish, the next case would hit an open
        // panel and keep the old caption.
        Ui().gamePanel->SetActiv(false);
        Simulate(0.5f);
    }
}

TEST_F(PanelsTest, TutorialHandPopsUpAndIsGoneAfterFivePointEightSeconds) {
    Ui().SetActivGamePanel(true);
    engine::SceneObject& hand = Object("GamePanel/TutorialHand");
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_EQ(hand.transform.LocalScale(), engine::Vector3(0, 0, 0));
    Simulate(2);
    EXPECT_EQ(hand.transform.LocalScale(), engine::Vector3(1, 1, 1));
    // This reaches 5.3 s with the hand still at full size; the next 0.55 s ends at 5.85 s, just
    // past the 5.8 s limit.
    Simulate(3.3f);
    EXPECT_EQ(hand.transform.LocalScale(), engine::Vector3(1, 1, 1)) << "held for five seconds";
    Simulate(0.55f);
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_EQ(hand.transform.LocalScale(), engine::Vector3(0, 0, 0));
}

TEST_F(PanelsTest, WriteScoreShowsTheValueAndSquashes) {
    Ui().SetActivGamePanel(true);
    engine::Transform& score = Object("GamePanel/ScoreText").transform;
    // The scale is back at exactly 1 before the empty text is written, so the second squash cannot
    // be a leftover of the first.
    for (const char* value : {"120", ""}) {
        Ui().gamePanel->WriteScore(value);
        EXPECT_EQ(Text("GamePanel/ScoreText"), value);
        Simulate(0.1f);
        EXPECT_NEAR(score.LocalScale().x, 1.1f, 1e-3f) << "squashed, also for the empty text";
        Simulate(0.25f);
        EXPECT_EQ(score.LocalScale(), engine::Vector3(1, 1, 1));
    }
}

TEST_F(PanelsTest, BlackScreenFadesInAtOnceActiveAndOutToInactive) {
    Step();
    engine::Image& black = Get<engine::Image>("BlackScreen");
    Ui().SetBlackScreen(true);
    EXPECT_TRUE(black.gameObject().ActiveSelf());
    EXPECT_EQ(black.color.a, 0);
    Simulate(1.05f);
    EXPECT_EQ(black.color.a, 1);
    Ui().SetBlackScreen(false);
    // At 0.9 s the fade out is still running and at 1.1 s it is over, so the object must switch
    // off between the two.
    Simulate(0.9f);
    EXPECT_TRUE(black.gameObject().ActiveSelf());
    Simulate(0.2f);
    EXPECT_FALSE(black.gameObject().ActiveSelf());
}

TEST_F(PanelsTest, CloseAllClosesOnlyTheFinishScreen) {
    room->allProgress = 0.5f;
    Step();
    Ui().SetActivFinishPanel(true);
    Step();
    // Opening the finish panel puts the gameplay panel away, so the gameplay panel has to be
    // opened after it; in the reverse order it would be closed before CloseAll runs.
    Ui().SetActivGamePanel(true);
    Ui().SetActivSettinghPanel(true);
    Step();
    Ui().CloseAll();
    Simulate(0.5f);
    EXPECT_FALSE(Open("FinishPanel"));
    EXPECT_TRUE(Open("Menu"));
    EXPECT_TRUE(Open("GamePanel"));
    EXPECT_TRUE(Open("SettingsPanel"));
}

// The finish card counts the score itself: the gameplay panel's score and level pill make way.
TEST_F(PanelsTest, OpeningTheFinishScreenPutsTheGameplayPanelAway) {
    room->allProgress = 0.5f;
    Step();
    Ui().SetActivGamePanel(true);
    Simulate(0.5f);
    // Without this check the test would also pass if the gameplay panel had never opened.
    ASSERT_TRUE(Open("GamePanel"));
    Ui().SetActivFinishPanel(true);
    Simulate(0.5f);
    EXPECT_TRUE(Open("FinishPanel"));
    EXPECT_FALSE(Open("GamePanel"));
}

TEST_F(PanelsTest, SettingsButtonOpensTheSettingsAndCloseButtonOrBackClosesThem) {
    Step();
    ASSERT_TRUE(engine::ClickButton(world, "SettingsButton"));
    Simulate(0.5f);
    EXPECT_TRUE(Open("SettingsPanel"));
    ASSERT_TRUE(engine::ClickButton(world, "CloseButton"));
    Simulate(0.5f);
    EXPECT_FALSE(Open("SettingsPanel"));
    ASSERT_TRUE(engine::ClickButton(world, "SettingsButton"));
    Simulate(0.5f);
    ASSERT_TRUE(world.Get<engine::Input>().TapKey("Escape"));
    Simulate(0.5f);
    EXPECT_FALSE(Open("SettingsPanel")) << "the back key closes the settings";
    EXPECT_TRUE(Open("Menu")) << "and nothing else";
}

}  // namespace

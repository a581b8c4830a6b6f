/*
 * Tests the finish screen's count of share, score and stars, and the reveal of the caption and
 * next button that follows. Count sets the room's result, opens the screen and takes a StepView at
 * each counting step, so a test can look up what was shown at step i. Further tests cover sounds,
 * haptics, music, layout and reopening, and the last one checks the number formatting behind the
 * texts. Since the reveal comes one wait after the last step, tests that need it run on a little
 * after Count.
 */
#include "ui/ui_finish.h"

#include <algorithm>
#include <array>

#include "platform/audio/synth.h"
#include "platform/services/haptics.h"
#include "screens_rig.h"

namespace {

// What the player sees and hears at one counting step, copied so that later steps do not change
// it.
struct StepView {
    std::string percent, score, best;
    float fill = 0;
    std::array<bool, 3> lit{};
    long starSounds = 0;  // star chimes begun during the step
};

class FinishScreenTest : public ScreensRig {
  protected:
    StepView View() const {
        StepView v{Text("FinishPanel/Card/Bar/Percent"),
                   Text("FinishPanel/Card/ScoreText"),
                   Text("FinishPanel/Card/BestText"),
                   Get<engine::Image>("FinishPanel/Card/Bar/Fill").fillAmount,
                   {}};
        for (int s = 0; s < 3; ++s)
            v.lit[s] =
                Object("FinishPanel/Card/Stars/Star" + std::to_string(s) + "/Lit").ActiveSelf();
        // The 0.05 s window is shorter than the 0.1 s step, so a chime from the step before is not
        // counted twice.
        v.starSounds = std::ranges::count(ShotsOn("UI", 0.05f), std::string("star"));
        return v;
    }
    /// Opens the finish screen as the room does and records the 51 counting steps, 0.1 s apart.
    std::vector<StepView> Count(float allProgress, int score) {
        // The result must be in the room before the screen opens, since the count reads it from
        // there.
        room->allProgress = allProgress;
        room->SetScore(score);
        Step();
        Ui().SetActivFinishPanel(true);
        Ui().finishPanel->StartUIFinishAnimate();
        // Step 0 is shown within the call that starts the count, so it is recorded before time
        // moves; after that, index i in the list is step i.
        std::vector<StepView> views{View()};
        for (int i = 1; i <= 50; ++i) {
            world.Step(0.1f);
            views.push_back(View());
        }
        return views;
    }
    static int FirstLit(const std::vector<StepView>& views, int star) {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i].lit[star]) return static_cast<int>(i);
        return -1;
    }
    bool Revealed() const {
        return Object("FinishPanel/Caption").ActiveSelf() &&
               Object("FinishPanel/Card/NextButton").ActiveSelf();
    }
};

TEST_F(FinishScreenTest, CountsTheShareScoreAndStarsInFiftyOneSteps) {
    struct Case {
        const char* name;
        float allProgress;
        int score;
        int best;
        std::array<int, 3> litAt;  // step each star lights at, -1 for never
        const char* percent;       // at step 50
        const char* scoreText;
        const char* bestText;
    };
    // Stars light when the bar reaches 0.3, 0.6 and 0.8. A full share gets there at steps 15, 30
    // and 40. Half a share reaches 0.3 at step 30 (30 / 50 * 0.5) and stops at 0.5, short of the
    // second star.
    const Case cases[] = {
        {"every prop", 1, 250, 300, {15, 30, 40}, "100%", "SCORE: 250", "BEST: 300"},
        {"half the props", 0.5f, 120, 120, {30, -1, -1}, "50%", "SCORE: 120", "BEST: 120"},
        {"no props", 0, 0, 0, {-1, -1, -1}, "%", "SCORE: ", "BEST: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Destroy(*screens);  // a fresh screen for each case
        Step();
        screens = &Load("templates/ui/screens.json");
        // The stored best outlives the reloaded screen, so each case sets its own.
        Player().SetBest(c.best);
        const std::vector<StepView> views = Count(c.allProgress, c.score);
        for (int i = 0; i <= 50; ++i)
            EXPECT_FLOAT_EQ(views[i].fill, i / 50.0f * c.allProgress) << "step " << i;
        for (int s = 0; s < 3; ++s) EXPECT_EQ(FirstLit(views, s), c.litAt[s]) << "star " << s;
        EXPECT_EQ(views[0].percent, "%");
        EXPECT_EQ(views[0].score, "SCORE: ");
        EXPECT_EQ(views[50].percent, c.percent);
        EXPECT_EQ(views[50].score, c.scoreText);
        EXPECT_EQ(views[50].best, c.bestText);
        if (c.allProgress == 0) {
            EXPECT_TRUE(std::ranges::all_of(
                views, [](const StepView& v) { return v.percent == "%" && v.score == "SCORE: "; }));
        }
        // Step 50 is held for a tenth of a second like the others, so nothing is revealed until
        // the next step of time.
        EXPECT_FALSE(Revealed());
        world.Step(0.1f);
        EXPECT_TRUE(Revealed()) << "the caption and the next button appear after the last wait";
    }
}

TEST_F(FinishScreenTest, AScoreOfSevenShowsItsFirstPointAtStepFour) {
    const std::vector<StepView> views = Count(1, 7);
    // The score shown is 7 * step / 50, rounded: 0.42 at step 3 shows as nothing, 0.56 at step 4
    // as 1.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(views[i].score, "SCORE: ") << "step " << i;
    EXPECT_EQ(views[4].score, "SCORE: 1");
    EXPECT_EQ(views[50].score, "SCORE: 7");
}

TEST_F(FinishScreenTest, RevealsTheWavingCaptionAndPlaysTheFinishSound) {
    Player().SetLvl(1);  // the room has moved past the finished first level by now
    // A share of 0.8 meets the third star's mark exactly, and just at step 50, so this also covers
    // the edge of the comparison.
    const std::vector<StepView> views = Count(0.8f, 40);
    long chimes = 0;
    for (const StepView& v : views) chimes += v.starSounds;
    EXPECT_EQ(chimes, 3) << "each star chimes once, as it lights";
    EXPECT_EQ(views[50].starSounds, 1) << "the third star lights at the last step";
    // Clicking a hidden button logs a problem, which has to be announced or it would count against
    // the test.
    ExpectProblem("no active button 'NextButton'");
    EXPECT_FALSE(engine::ClickButton(world, "NextButton")) << "hidden until the reveal";
    world.Step(0.1f);
    const std::string caption = "<wave>LEVEL 1\nCLEAN!</wave>";
    EXPECT_EQ(Text("FinishPanel/Caption/CompleteText"), caption);
    EXPECT_EQ(Text("FinishPanel/Caption/CompleteText2"), caption);
    // Without a time limit ShotsOn lists all one-shots still sounding, so a finish sound played
    // twice would show up as 2.
    EXPECT_EQ(std::ranges::count(ShotsOn("UI"), std::string("finish")), 1);
    Simulate(0.5f);
    EXPECT_EQ(Object("FinishPanel/Card/NextButton").transform.LocalScale(),
              engine::Vector3(1, 1, 1));
}

// Frame by frame at 60 frames a second, as a player sees it: the count lasts its five seconds
// (51 steps, each held a tenth of a second) and the reveal brings the menu music back.
TEST_F(FinishScreenTest, TheCountLastsFiveSecondsAndTheRevealBringsBackTheMenuMusic) {
    // The rig's manager is switched off and has no music assigned, so the test gives it two
    // generated clips.
    const auto clip = [](const char* name) {
        return engine::Asset<engine::AudioClip>{name, engine::Synth::GameClips().Find(name)};
    };
    GameManager& game = GameManager::Instance();
    game.menuMusic = clip("music_menu");
    game.gamePlayMusic = clip("music_game");
    game.StartMusicGamePLay();
    const engine::AudioSource& music = *AppAudio::GlobalSpeaker::Instance().music;
    room->allProgress = 1;
    room->SetScore(100);
    Step();
    // Unlike Count, this does not call StartUIFinishAnimate: opening the panel has to start the
    // count by itself.
    Ui().SetActivFinishPanel(true);
    // 51 steps of 0.1 s end at 5.1 s; the checks at 4.95 s and 5.2 s lie on either side.
    Simulate(4.95f);
    EXPECT_FALSE(Revealed()) << "the count is still running";
    EXPECT_EQ(music.clip.ptr, game.gamePlayMusic.ptr);
    Simulate(0.25f);
    EXPECT_TRUE(Revealed());
    EXPECT_EQ(music.clip.ptr, game.menuMusic.ptr) << "the menu music returns with the reveal";
    EXPECT_TRUE(music.IsPlaying());
}

// Once revealed, with the widest figures a level gives, no part of the card or caption covers
// another, on the reference phone and a tall one. A text counts as wide as its letters are.
TEST_F(FinishScreenTest, TheRevealedCardKeepsItsPartsApartOnEveryScreen) {
    Count(1, 9999);
    // Runs past the last wait, so the card is revealed and has had time to settle before it is
    // measured.
    Simulate(1);
    ASSERT_TRUE(Revealed());
    const auto rect = [&](const std::string& path) {
        return Get<engine::RectTransform>("FinishPanel/" + path).ScreenRect();
    };
    // Centres the measured text in its box: 80 wide in a box at x 100 and 200 wide starts at 160.
    // The font size is scaled because the box is in screen units.
    const auto letters = [&](const std::string& path, float scale) {
        const engine::ScreenText& text = Get<engine::ScreenText>("FinishPanel/" + path);
        const engine::Vector2 size = world.Get<engine::Renderer>().MeasureText(text.text, text.fontSize * scale);
        const engine::UiRect box = rect(path);
        return engine::UiRect{box.x + (box.width - size.x) / 2, box.y + (box.height - size.y) / 2, size.x, size.y};
    };
    // Two boxes are apart if one ends before the other begins on either axis; touching edges pass.
    const auto apart = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (const engine::Vector2 screen : {engine::Vector2(540, 960), engine::Vector2(1080, 2400)}) {
        world.Get<engine::Renderer>().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // The layout needs a frame to follow the new screen size before the scale and boxes are
        // read.
        Step();
        const float scale = screens->GetComponent<engine::Canvas>()->Scale();
        // Without a font the letters measure nothing and would pass without testing anything, so
        // the test is skipped.
        if (letters("Card/ScoreText", scale).width <= 0) GTEST_SKIP() << "no font file on this machine";
        const std::pair<const char*, engine::UiRect> parts[] = {
            {"caption", letters("Caption/CompleteText", scale)}, {"stars", rect("Card/StarsBack")},
            {"bar", rect("Card/Bar")}, {"score", letters("Card/ScoreText", scale)},
            {"best", rect("Card/BestPill")}, {"coins", rect("Card/CoinsRow")}, {"next", rect("Card/NextButton")}};
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            // Starting at i + 1 compares each pair once and no part with itself: 21 pairs for the
            // 7 parts.
            for (std::size_t j = i + 1; j < std::size(parts); ++j)
                EXPECT_TRUE(apart(parts[i].second, parts[j].second))
                    << parts[i].first << " and " << parts[j].first << " overlap at " << screen.x << "x" << screen.y;
        }
    }
}

TEST_F(FinishScreenTest, EachStarAndTheEndGiveOneHaptic) {
    Count(1, 10);
    // The Success haptic comes with the reveal, one step after the count, so it must be last in
    // the list.
    world.Step(0.1f);
    std::vector<engine::HapticKind> kinds;
    for (const auto& r : world.Get<engine::Haptics>().Requests()) kinds.push_back(r.kind);
    using K = engine::HapticKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::MediumImpact, K::MediumImpact, K::MediumImpact, K::Success}));
}

TEST_F(FinishScreenTest, ReopeningStartsOverWithTheStarsHidden) {
    Count(1, 10);
    world.Step(0.1f);
    // The first count lit all three stars, so finding them hidden after reopening shows that they
    // were reset.
    Ui().finishPanel->SetActiv(false);
    Simulate(1);
    Ui().SetActivFinishPanel(true);
    // No frame runs after the reopening, so the reset has to happen within the call that opens the
    // panel.
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(
            Object("FinishPanel/Card/Stars/Star" + std::to_string(s) + "/Lit").ActiveSelf());
    EXPECT_FALSE(Revealed());
    EXPECT_EQ(Text("FinishPanel/Card/Bar/Percent"), "%");
}

TEST(FormatWhole, RoundsHalvesAwayFromZeroAndWritesNothingForZero) {
    // What counts is the rounded value: 0.49 and -0.4 both round to zero and give an empty text,
    // never "0" or "-0". This is why a count that has not reached one shows a bare "%" or "SCORE:
    // ".
    const std::pair<double, const char*> cases[] = {{0, ""},     {0.49, ""},   {0.5, "1"},
                                                    {0.56, "1"}, {49.5, "50"}, {100, "100"},
                                                    {-0.4, ""},  {-0.5, "-1"}, {249.99, "250"}};
    for (auto [value, text] : cases) EXPECT_EQ(GameUI::FormatWhole(value), text) << value;
}

}  // namespace

#include "ui/ui_timer.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/services/haptics.h"
#include "screens_rig.h"

namespace {

using engine::HapticKind;

class CountdownTest : public ScreensRig {
  protected:
    struct Change {
        std::string text;
        double time;
    };
    /// Steps frame by frame for `seconds` and notes every change of the count's text.
    std::vector<Change> Watch(float seconds) {
        std::vector<Change> changes;
        std::string shown = Count();
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            Step();
            if (Count() != shown) changes.push_back({shown = Count(), world.time().Now()});
        }
        return changes;
    }
    std::string Count() const { return Text("TimerPopup/Badge/Count"); }
    std::vector<HapticKind> Haptics() {
        std::vector<HapticKind> kinds;
        for (const auto& r : world.Get<engine::Haptics>().Requests()) kinds.push_back(r.kind);
        return kinds;
    }
};

TEST_F(CountdownTest, CountsThreeTwoOneGoThenClosesAndCallsBackOnce) {
    Step();
    int called = 0;
    double calledAt = 0;
    Ui().StartTimer([&] {
        ++called;
        calledAt = world.time().Now();
    });
    const double start = world.time().Now();
    const std::vector<Change> changes = Watch(3);
    ASSERT_EQ(changes.size(), 5u);
    const char* texts[] = {"3", "2", "1", "GO!", ""};
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].text, texts[i]);
    // The first tick about 0.06 s after the start, then one every 0.6 s, each up to two frames
    // late; the close 0.4 s after "GO!".
    EXPECT_NEAR(changes[0].time - start, 0.06 + kDt, kDt);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(changes[i].time - changes[i - 1].time, 0.6 + kDt, kDt) << texts[i];
    EXPECT_NEAR(changes[4].time - changes[3].time, 0.4, kDt);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(calledAt, changes.back().time, 1e-6) << "the callback runs as the text empties";
    EXPECT_FALSE(Open("TimerPopup"));
    EXPECT_FALSE(Object("TimerPopup").ActiveSelf()) << "closed windows leave the clock stopped";
    using K = HapticKind;
    EXPECT_EQ(Haptics(),
              (std::vector<K>{K::LightImpact, K::LightImpact, K::LightImpact, K::MediumImpact}));
}

// At 60 frames a second the ticks land on exact frames: the check comes before the frame time
// is added, so each tick lands in the frame after the count's clock passes its 0.6 s period.
TEST_F(CountdownTest, TicksLandInTheFrameAfterTheirPeriodPasses) {
    Step();
    Ui().StartTimer([] {});
    std::vector<int> tickFrames;
    std::string shown = Count();
    for (int frame = 1; frame <= 180; ++frame) {
        Step();
        if (Count() != shown) {
            shown = Count();
            tickFrames.push_back(frame);
        }
    }
    EXPECT_EQ(tickFrames, (std::vector<int>{5, 42, 79, 116, 140}));
}

// The jump is summed in screen pixels: each frame's change of the text's local position times
// its parent's scale. The popup opens at its own size here, so that scale holds still.
TEST_F(CountdownTest, EachNumberJumpsUpTenPixelsAndSinksBackSlowly) {
    const engine::Transform& text = Object("TimerPopup/Badge/Count").transform;
    Get<engine::UiWindow>("TimerPopup").openTransition.scale = 1;
    Step();
    Ui().StartTimer([] {});
    engine::Vector3 last = text.LocalPosition();
    while (Count() != "3") {
        last = text.LocalPosition();
        Step();
    }
    float moved = (text.LocalPosition().y - last.y) * text.Parent()->LossyScale().y;  // screen pixels, y down
    last = text.LocalPosition();
    const auto stepAndSum = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kDt)); ++frame) {
            Step();
            moved += (text.LocalPosition().y - last.y) * text.Parent()->LossyScale().y;
            last = text.LocalPosition();
        }
    };
    stepAndSum(0.3f - kDt);  // the jump began in the frame of the tick
    EXPECT_NEAR(moved, -10, 0.3f) << "up is negative y on the screen";
    stepAndSum(0.3f);  // halfway through the 0.6 s sink, just before the next number
    EXPECT_NEAR(moved, -5, 0.3f);
}

TEST_F(CountdownTest, OnlyTheLatestCallbackRuns) {
    Step();
    int first = 0, second = 0;
    Ui().StartTimer([&] { ++first; });
    Simulate(0.7f);
    Ui().StartTimer([&] { ++second; });
    Simulate(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(CountdownTest, ReopeningWhileOpenStartsTheCountOver) {
    Step();
    Ui().StartTimer([] {});
    Simulate(1.0f);
    ASSERT_EQ(Count(), "2");
    Ui().StartTimer([] {});
    const std::vector<Change> changes = Watch(0.2f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "3");
}

TEST_F(CountdownTest, WithHapticsOffTheCountRunsTheSameWithoutPulses) {
    Step();
    world.Get<engine::Haptics>().SetEnabled(false);
    int called = 0;
    Ui().StartTimer([&] { ++called; });
    EXPECT_EQ(Watch(3).size(), 5u);
    EXPECT_EQ(called, 1);
    ASSERT_EQ(world.Get<engine::Haptics>().Requests().size(), 4u);
    for (const auto& r : world.Get<engine::Haptics>().Requests()) EXPECT_FALSE(r.played);
}

TEST_F(CountdownTest, TicksAndGoSoundOnTheEffectsSource) {
    Step();
    Ui().StartTimer([] {});
    Simulate(0.1f);
    EXPECT_EQ(ShotsOn("Sounds"), std::vector<std::string>{"tick"});
    while (Count() != "GO!") Step();
    EXPECT_EQ(ShotsOn("Sounds", kDt), std::vector<std::string>{"go"});
}

TEST_F(CountdownTest, ClosingAClosedPopupStillCallsBack) {
    Step();
    int called = 0;
    Ui().timer->OnClose.Add([&] { ++called; });
    Ui().timer->SetActiv(false);
    EXPECT_EQ(called, 1);
}

}  // namespace

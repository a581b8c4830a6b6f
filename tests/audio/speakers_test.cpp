/*
 * Checks the speaker components by the one-shots recorded on their audio sources and by the haptic
 * requests made. The fixture builds a camera and a global speaker with separate child sources; the
 * tests trigger sounds through buttons, bindings or direct calls, then read the recorded list of a
 * source. Problems that a test provokes are announced with ExpectProblem before the calls that
 * cause them.
 */
#include <algorithm>

#include "audio/global_speaker.h"
#include "audio/local_speaker.h"
#include "audio/speak_sender.h"
#include "audio/ui_speaker.h"
#include "platform/audio/synth.h"
#include "platform/data/template.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "support/debug_lines_probe.h"
#include "platform/services/haptics.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace {

using AppAudio::GlobalSpeaker;

// A speaker whose distance curve falls in a straight line from 1 at the camera to 0 at 20 units.
constexpr const char* kSpeaker = R"({
  "name": "Speaker",
  "components": [{"type": "AppAudio.GlobalSpeaker", "fields": {
    "sounds": "Sounds", "ui": "UI", "music": "Music", "ballSounds": "Sounds",
    "soundDistCurve": [[0, 1, -0.05, -0.05], [20, 0, -0.05, -0.05]],
    "soundsData": {"uiClick": "click"}}}],
  "children": [
    {"name": "Sounds", "components": [{"type": "AudioSource", "fields": {"playOnEnable": false}}]},
    {"name": "UI", "components": [{"type": "AudioSource", "fields": {"playOnEnable": false, "output": "Ui"}}]},
    {"name": "Music", "components": [{"type": "AudioSource", "fields": {"playOnEnable": false, "output": "Music"}}]}
  ]
})";

// Clicky and Switch differ in the widget their speaker sits on, a button and a toggle; Quiet is a
// button whose speaker is set to None, so it must add no click and no haptic.
constexpr const char* kButtons = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Clicky", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                                      {"type": "AppAudio.UISpeaker", "fields": {"speakElement": "Button"}}]},
    {"name": "Quiet", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                                     {"type": "AppAudio.UISpeaker", "fields": {"speakElement": "None"}}]},
    {"name": "Switch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle"},
                                      {"type": "AppAudio.UISpeaker", "fields": {"speakElement": "Button"}}]}
  ]
})";

class SpeakersTest : public GameFixture {
  protected:
    SpeakersTest() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        // The camera comes before the speaker: the positional test makes no Init call of its own,
        // so a camera has to be there when the speaker looks for one.
        camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();
        speaker = &Instantiate(kSpeaker);
    }
    engine::SceneObject& Instantiate(const char* text) {
        engine::LoadResult loaded = engine::Templates::Parse(text, "test.json");
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        return engine::Instantiate(world, *loaded.value);
    }
    // The source must be one of kSpeaker's children, "Sounds", "UI" or "Music", as the lookup is
    // not checked.
    const std::vector<engine::OneShot>& Shots(const char* source) const {
        return speaker->FindChild(source)->GetComponent<engine::AudioSource>()->Player().OneShots();
    }
    static engine::Asset<engine::AudioClip> Clip(const char* name) {
        return {name, engine::Synth::GameClips().Find(name)};
    }

    engine::Camera* camera = nullptr;
    engine::SceneObject* speaker = nullptr;
};

TEST_F(SpeakersTest, SpeakSenderPlaysOnTheSourceItNames) {
    auto& sender = world.CreateObject("Sender").AddComponent<AppAudio::SpeakSender>();
    sender.clip = Clip("pop");
    using S = AppAudio::SpeakSender::Speaker;
    const std::pair<S, const char*> cases[] = {{S::SFX, "Sounds"}, {S::UI, "UI"}};
    // Each case plays three times: directly, by method name and at half volume. The two cases use
    // different sources, so each list starts empty.
    for (auto [which, source] : cases) {
        sender.speaker = which;
        sender.Speak();
        ASSERT_TRUE(sender.CallMethod("Speak")) << "bindings reach it by name";
        sender.Speak(0.5f);
        ASSERT_EQ(Shots(source).size(), 3u) << source;
        EXPECT_EQ(Shots(source)[0].volumeScale, 1);
        EXPECT_EQ(Shots(source)[2].volumeScale, 0.5f);
    }
}

TEST_F(SpeakersTest, AButtonsSpeakerClicksAndRequestsASelectionHapticEveryTime) {
    Instantiate(kButtons);
    Step();
    // Clicked twice, so a speaker that answered just the first tap would fail the counts below.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine::ClickButton(world, "Clicky"));
    ASSERT_TRUE(engine::ClickButton(world, "Quiet"));
    ASSERT_EQ(Shots("UI").size(), 2u);
    EXPECT_EQ(Shots("UI")[0].clip->Name(), "click");
    const auto& haptics = world.Get<engine::Haptics>().Requests();
    ASSERT_EQ(haptics.size(), 2u) << "nothing from the speaker set to None";
    for (const auto& r : haptics) EXPECT_EQ(r.kind, engine::HapticKind::Selection);
}

// A settings toggle answers a tap as a button does; being set from code (as the settings screen
// does when it opens) is no tap and stays silent.
TEST_F(SpeakersTest, AToggleSpeakerAnswersEachTapButNotASetFromCode) {
    engine::SceneObject& canvas = Instantiate(kButtons);
    Step();
    // This would add a third shot and haptic if a set from code counted as a tap. The two taps
    // after it turn the toggle off and on again, so both directions are covered.
    canvas.FindChild("Switch")->GetComponent<engine::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(engine::ClickButton(world, "Switch"));
    ASSERT_TRUE(engine::ClickButton(world, "Switch"));
    ASSERT_EQ(Shots("UI").size(), 2u);
    EXPECT_EQ(Shots("UI")[1].clip->Name(), "click");
    const auto& haptics = world.Get<engine::Haptics>().Requests();
    ASSERT_EQ(haptics.size(), 2u);
    for (const auto& r : haptics) EXPECT_EQ(r.kind, engine::HapticKind::Selection);
}

TEST_F(SpeakersTest, PositionalOneShotsFollowTheDistanceCurve) {
    GlobalSpeaker& global = GlobalSpeaker::Instance();
    const engine::ClipPtr pop = Clip("pop").ptr;
    global.PlayOneShot(pop, engine::Vector3(0, 0, 10));
    // The distance is sqrt(36 + 64) = 10, halfway along the curve, so it gives 0.5 and the
    // caller's 0.5 halves that to 0.25. Using z alone would give 0.6 * 0.5 = 0.3 and fail.
    global.PlayOneShot(pop, engine::Vector3(0, 6, 8), 0.5f);
    ASSERT_EQ(Shots("Sounds").size(), 2u);
    EXPECT_NEAR(Shots("Sounds")[0].volumeScale, 0.5f, 1e-4f);
    EXPECT_NEAR(Shots("Sounds")[1].volumeScale, 0.25f, 1e-4f);
}

// The debug view: a cyan wire sphere about the camera, out to where the distance curve ends.
TEST_F(SpeakersTest, TheDebugViewShowsWherePositionedSoundsFadeOut) {
    DebugLinesProbe& probe = world.CreateObject("Probe").AddComponent<DebugLinesProbe>();
    // Away from the origin, so a sphere drawn about the world's centre would fail the distance
    // check.
    camera->transform().SetPosition({3, 4, 5});
    Step();
    const std::vector<engine::DebugLine> lines = probe.InColor(engine::Color{0, 1, 1, 1});
    ASSERT_FALSE(lines.empty());
    for (const engine::DebugLine& l : lines)
        EXPECT_NEAR(glm::distance(l.from, engine::Vector3(3, 4, 5)), 20, 1e-3f) << "the curve's last key is at 20";
}

TEST_F(SpeakersTest, ALostCameraWarnsAtEveryCallUntilInitTakesANewOne) {
    world.Destroy(camera->gameObject());
    Step();
    GlobalSpeaker& global = GlobalSpeaker::Instance();
    // One expectation per call: the warning is repeated, not limited to the first.
    ExpectProblem("Singleton lost cam");
    ExpectProblem("Singleton lost cam");
    global.PlayOneShot(Clip("pop").ptr, engine::Vector3(0, 0, 10));
    global.PlayOneShot(Clip("pop").ptr, engine::Vector3(0, 0, 10), 0.5f);
    EXPECT_TRUE(Shots("Sounds").empty());
    world.CreateObject("NewCamera").AddComponent<engine::Camera>();
    // Init makes the speaker take the new camera. The shot after it is the first one recorded, as
    // the two before were dropped.
    global.Init();
    global.PlayOneShot(Clip("pop").ptr, engine::Vector3(0, 0, 10));
    EXPECT_EQ(Shots("Sounds").size(), 1u);
}

TEST_F(SpeakersTest, ASpeakerWithoutSourcesStaysSilentWithOneLinePerSource) {
    // Removes the fixture's speaker so that the bare one is the only global speaker. From here
    // `speaker` points to a destroyed object, so Shots must not be called.
    world.Destroy(*speaker);
    Step();
    auto& bare = world.CreateObject("Bare").AddComponent<GlobalSpeaker>();
    ExpectProblem("has no 'sounds' source");
    ExpectProblem("has no 'ui' source");
    // Six calls against two expected problems: each source is reported once, however often it is
    // used.
    for (int i = 0; i < 3; ++i) {
        bare.PlayOneShot(Clip("pop").ptr);
        bare.UIClick();
    }
}

TEST_F(SpeakersTest, RandomPitchStaysWithinTenPercent) {
    engine::SceneObject& object = Instantiate(R"({"name": "Local",
        "components": [{"type": "AudioSource", "fields": {"playOnEnable": false}},
                       {"type": "AppAudio.LocalSpeaker", "fields": {"audioSource": "."}}]})");
    auto& local = *object.GetComponent<AppAudio::LocalSpeaker>();
    const engine::AudioSource& source = *object.GetComponent<engine::AudioSource>();
    float low = 2, high = 0;
    // Enough draws to come near both ends: if they are spread evenly over 0.9 to 1.1, each outer
    // band of 0.005 takes 2.5 per cent of them, about 100.
    for (int i = 0; i < 4000; ++i) {
        local.RandomPitch();
        low = std::min(low, source.pitch);
        high = std::max(high, source.pitch);
    }
    EXPECT_GE(low, 0.9f);
    EXPECT_LE(high, 1.1f);
    EXPECT_LT(low, 0.905f);
    EXPECT_GT(high, 1.095f);
    local.PlayOneShot(Clip("pop").ptr, 0.3f);
    ASSERT_EQ(source.Player().OneShots().size(), 1u);
    EXPECT_EQ(source.Player().OneShots()[0].volumeScale, 0.3f);
}

}  // namespace

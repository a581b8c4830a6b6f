/*
 * Runs audio sources built from JSON templates inside a world and checks what they play as the
 * world is stepped. Parsing resolves the clip name, instantiating enables the component and so may
 * start the sound, and each step moves playback on and passes changed fields to the player. State
 * is read from the source's player, which keeps it with or without an output; gains at the device
 * are compared only when it has sound.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/template.h"

namespace engine {
namespace {

// A looping suction sound on a tree, as the tree template sets it up.
constexpr const char* kTree = R"({
  "name": "Tree",
  "children": [{"name": "Head", "components": [{"type": "AudioSource", "fields": {
    "clip": "suction", "loop": true, "volume": 0.5, "pitch": 1.2, "output": "Music"}}]}]
})";

class AudioSourceTest : public ::testing::Test {
protected:
    // The source belongs to `world`, so the reference holds no longer than the fixture. The
    // template must contain an AudioSource, as the lookup result is dereferenced. EXPECT is used
    // because ASSERT does not compile in a function that returns a value.
    AudioSource& Load(const char* text) {
        LoadResult loaded = Templates::Parse(text, "tree.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        SceneObject& root = Instantiate(world, *loaded.value);
        return *root.GetComponentInChildren<AudioSource>(true);
    }
    // Gives -1 when the device reports no gain for the voice, a value that none of the expected
    // gains equals.
    float Applied(const AudioSource& source) {
        return World::Current().Get<AudioDevice>().AppliedGain(source.Player().Voice()).value_or(-1);
    }

    World world;
};

TEST_F(AudioSourceTest, TemplateSetsItUpAndEnablingPlaysIt) {
    AudioSource& source = Load(kTree);
    EXPECT_EQ(source.clip.name, "suction");
    EXPECT_EQ(source.clip.ptr, Synth::GameClips().Find("suction"));
    EXPECT_EQ(source.output, MixerGroup::Music);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Player().PlayingClip(), source.clip.ptr);
    EXPECT_FLOAT_EQ(source.Player().EffectiveGain(), 0.5f);
    ASSERT_EQ(AudioDevice::Current(), &world.Get<AudioDevice>());
    if (world.Get<AudioDevice>().HasSound()) {
        EXPECT_FLOAT_EQ(Applied(source), 0.5f);
    }
}

TEST_F(AudioSourceTest, AnUnknownClipFailsTheLoad) {
    LoadResult loaded = Templates::Parse(R"({"name": "Box", "components": [
        {"type": "AudioSource", "fields": {"clip": "whoosh9"}}]})", "box.json");
    EXPECT_FALSE(loaded);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("no audio clip named 'whoosh9'"), std::string::npos)
        << loaded.errors[0];
}

TEST_F(AudioSourceTest, EnabledFlagSwitchesTheSoundAndRestartsIt) {
    AudioSource& source = Load(kTree);
    world.Step(0.25f);
    // The clip runs at pitch 1.2, so 0.25 s of world time moves it on by 0.3 s.
    EXPECT_NEAR(source.PlaybackTime(), 0.25f * 1.2f, 1e-4f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    // Requests made while disabled are dropped, not queued. The sound heard after enabling comes
    // from play-on-enable and starts at 0.
    source.Play();
    source.PlayOneShot(Synth::GameClips().Find("pop"));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.Player().OneShots().empty());

    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0);

    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutPlayOnEnableItWaitsForPlay) {
    AudioSource& source = Load(R"({"name": "Speaker", "components": [{"type": "AudioSource",
        "fields": {"clip": "music_menu", "playOnEnable": false, "output": "Music"}}]})");
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlaysOnInRealTimeWhenGameTimeStands) {
    AudioSource& source = Load(kTree);
    // At the template's pitch of 1.2 the two steps would give 0.24 s instead of 0.2 s.
    source.pitch = 1;
    world.time().SetTimeScale(0);
    world.Step(0.1f);
    world.Step(0.1f);
    world.time().SetTimeScale(1);
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, FieldChangesReachTheSoundNextFrame) {
    AudioSource& source = Load(kTree);
    source.volume = 0.2f;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(source.Player().EffectiveGain(), 0.2f);
    if (world.Get<AudioDevice>().HasSound()) {
        EXPECT_FLOAT_EQ(Applied(source), 0.2f);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTheSource) {
    AudioSource& source = Load(kTree);
    ClipPtr pop = Synth::GameClips().Find("pop");
    source.PlayOneShot(pop, 0.5f);
    source.PlayOneShot(pop, 0.5f);
    EXPECT_EQ(source.Player().OneShots().size(), 2u);
    EXPECT_TRUE(source.IsPlaying());
    world.Run(10, 0.02f);  // 0.2 s: the 0.14 s pops are over
    EXPECT_TRUE(source.Player().OneShots().empty());
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioSourceWorldTest, TheDeviceClosesWithItsWorld) {
    // Declared outside the inner scope so that it still records while the world is torn down; an
    // error logged there fails the count below.
    LogCapture log;
    {
        World world;
        LoadResult loaded = Templates::Parse(kTree, "tree.json");
        ASSERT_TRUE(loaded);
        Instantiate(world, *loaded.value);
        // Without this check the null expected after the scope could pass with no device ever
        // opened.
        ASSERT_NE(AudioDevice::Current(), nullptr);
        world.Step(0.02f);
    }
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine

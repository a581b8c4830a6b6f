/*
 * Tests the audio layer without a world: mixer, clips, registry, players, device voices and the
 * synthesised game clips. A player made while a device exists plays through it without being
 * handed it, so the tests open the device first and then drive time by hand with Advance. Gains
 * are checked both as the player computes them and as the device applied them to a voice. The
 * synth tests measure the samples themselves for loudness, loop seams, length and pitch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth_instruments.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// A sine at half amplitude, so clamping to [-1, 1] leaves it unchanged. The sample count is
// seconds * rate: 0.25 s at 8000 Hz gives 2000 samples.
ClipPtr Tone(std::string name, float seconds, int rate = 8000) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.2f * i);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), rate);
}

// Tests run with OpenAL Soft's null output (ALSOFT_DRIVERS=null), a real device with no speaker.
class AudioTest : public ::testing::Test {
protected:
    // A skip in SetUp also skips the test body, so the tests on this fixture may assume that
    // voices are real.
    void SetUp() override {
        if (!device.HasSound()) GTEST_SKIP() << "no OpenAL output; run with ALSOFT_DRIVERS=null";
    }
    float Applied(VoiceId voice) const { return device.AppliedGain(voice).value_or(-1); }

    // The log must come before the device: members are constructed in this order, and a warning
    // given while the device opens has to be caught for NoWarningWithAWorkingDevice to mean
    // anything.
    LogCapture log;
    AudioDevice device;
    ClipPtr music = Tone("music", 2.0f);
    ClipPtr blip = Tone("blip", 0.25f);
};

TEST(AudioMixerTest, DecibelsBecomeGains) {
    struct Case {
        float decibels, gain;
    };
    // The gain is 10^(dB / 20), so -20 gives 0.1. At -80 the formula would still give 1e-4, but
    // the result there is cut to 0; the tolerance of 1e-5 is small enough to tell the two apart.
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{6.0206f, 2},
                   Case{-79.9f, 1.0116e-4f}, Case{-80, 0}, Case{-120, 0}})
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels << " dB";
}

TEST(AudioMixerTest, ExposesTheVolumeOfEachGroup) {
    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -80));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_EQ(mixer.GetFloat("SFXVolume"), -80);
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(mixer.Gain(MixerGroup::Sfx), 0);
    // Music and Ui stand at 0 dB themselves, so the 0.5 comes from the master volume, which
    // multiplies into the other groups.
    EXPECT_NEAR(mixer.Gain(MixerGroup::Music), 0.5f, 1e-5f);
    EXPECT_NEAR(mixer.Gain(MixerGroup::Ui), 0.5f, 1e-5f);
    EXPECT_NEAR(mixer.Gain(MixerGroup::Master), 0.5f, 1e-5f);
}

TEST(AudioMixerTest, UnknownParameterIsRefused) {
    AudioMixer mixer;
    EXPECT_FALSE(mixer.SetFloat("MusicVolum", -80));
    EXPECT_FALSE(mixer.GetFloat("MusicVolum").has_value());
    EXPECT_FLOAT_EQ(mixer.Gain(MixerGroup::Music), 1);
}

TEST(AudioMixerTest, GroupsAreNamedAsInTemplates) {
    for (MixerGroup g : {MixerGroup::Master, MixerGroup::Music, MixerGroup::Sfx, MixerGroup::Ui})
        EXPECT_EQ(MixerGroupFromName(MixerGroupName(g)), g);
    // Names are matched with their case, so a lower-case spelling gives no group.
    EXPECT_FALSE(MixerGroupFromName("sfx").has_value());
}

TEST_F(AudioTest, OneShotAtHalfScaleSoundsAtHalfTheSourceGain) {
    AudioPlayer source;
    source.volume = 0.8f;
    ASSERT_TRUE(device.Mixer().SetFloat("SFXVolume", -6.0206f));
    source.PlayOneShot(blip, 0.5f);

    ASSERT_EQ(source.OneShots().size(), 1u);
    const OneShot& shot = source.OneShots()[0];
    EXPECT_FLOAT_EQ(shot.volumeScale, 0.5f);
    // Source volume, shot scale and group gain multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(source.EffectiveGain(shot.volumeScale), 0.8f * 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(Applied(shot.voice), 0.2f, 1e-5f);
}

TEST_F(AudioTest, VolumeChangesReachSoundingVoicesOnAdvance) {
    AudioPlayer source;
    source.clip = music;
    source.Play();
    source.PlayOneShot(blip, 0.5f);
    source.volume = 0.4f;
    // Writing `volume` only sets a field; Advance carries it to the voices already sounding. The
    // main clip then has 0.4 and the shot 0.4 * 0.5 = 0.2.
    source.Advance(0.01f);
    EXPECT_NEAR(Applied(source.Voice()), 0.4f, 1e-5f);
    EXPECT_NEAR(Applied(source.OneShots()[0].voice), 0.2f, 1e-5f);
}

TEST_F(AudioTest, MixerAtMinus80SilencesItsGroupAtOnce) {
    AudioPlayer tune, effect;
    tune.output = MixerGroup::Music;
    tune.clip = music;
    tune.loop = true;
    tune.Play();
    effect.PlayOneShot(blip);

    // Unlike a player's own volume, a mixer change reaches sounding voices without an Advance,
    // which is why none is called here. The silenced tune keeps playing and keeps its voice, so
    // raising the group again brings it back.
    ASSERT_TRUE(device.Mixer().SetFloat("MusicVolume", -80));
    EXPECT_EQ(tune.EffectiveGain(), 0);
    EXPECT_EQ(Applied(tune.Voice()), 0);
    EXPECT_TRUE(tune.IsPlaying());
    EXPECT_FLOAT_EQ(Applied(effect.OneShots()[0].voice), 1);

    ASSERT_TRUE(device.Mixer().SetFloat("MusicVolume", 0));
    EXPECT_FLOAT_EQ(Applied(tune.Voice()), 1);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheMainClipPlaying) {
    AudioPlayer source;
    source.clip = music;
    source.Play();
    // Each shot starts 0.05 s after the one before, so after the loop they are 0.15, 0.10 and 0.05
    // s old. With the main clip that makes four voices.
    for (int i = 0; i < 3; ++i) {
        source.PlayOneShot(blip);
        source.Advance(0.05f);
    }
    EXPECT_EQ(source.OneShots().size(), 3u);
    EXPECT_EQ(device.VoicesInUse(), 4);
    EXPECT_TRUE(source.IsPlaying());

    source.Advance(0.12f);  // the first (0.25 s long) has ended, the others have not
    EXPECT_EQ(source.OneShots().size(), 2u);
    EXPECT_EQ(device.VoicesInUse(), 3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 0.27f, 1e-5f);
}

TEST_F(AudioTest, PlayStartsTheClipOverFromItsBeginningAndKeepsOneShots) {
    AudioPlayer source;
    source.clip = music;
    source.Play();
    source.PlayOneShot(blip);
    source.Advance(0.1f);
    // The clip is swapped before Play, which drops the old main voice and takes one for the new
    // clip. The one-shot is left alone, so two voices remain in use.
    source.clip = blip;
    source.Play();
    EXPECT_EQ(source.PlayingClip(), blip);
    EXPECT_EQ(source.PlaybackTime(), 0);
    EXPECT_EQ(source.OneShots().size(), 1u);
    EXPECT_EQ(device.VoicesInUse(), 2);
}

TEST_F(AudioTest, StopSilencesEverything) {
    AudioPlayer source;
    source.clip = music;
    source.Play();
    source.PlayOneShot(blip);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.OneShots().empty());
    EXPECT_EQ(device.VoicesInUse(), 0);
}

TEST_F(AudioTest, ClipEndsOrLoopsAtItsLengthInPitchedTime) {
    struct Case {
        bool loop;
        float pitch, seconds;
        bool playing;
        float time;
    };
    // The clip is 2 s long and its position is seconds * pitch. Unlooped, 1.1 s at pitch 2 is 2.2,
    // past the end, so it stops and reads 0. Looped, 5 s at pitch 0.5 is 2.5, which wraps to 0.5.
    for (Case c : {Case{false, 1, 1.9f, true, 1.9f}, Case{false, 1, 2.1f, false, 0},
                   Case{true, 1, 2.5f, true, 0.5f}, Case{false, 2, 0.9f, true, 1.8f},
                   Case{false, 2, 1.1f, false, 0}, Case{true, 0.5f, 5, true, 0.5f}}) {
        AudioPlayer source;
        source.clip = music;
        source.loop = c.loop;
        source.pitch = c.pitch;
        source.Play();
        source.Advance(c.seconds);
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " pitch " + std::to_string(c.pitch) +
                     " after " + std::to_string(c.seconds) + " s");
        EXPECT_EQ(source.IsPlaying(), c.playing);
        EXPECT_NEAR(source.PlaybackTime(), c.time, 1e-4f);
        // A clip that ran out gives its voice back within the same Advance, without a call to
        // Stop.
        EXPECT_EQ(device.VoicesInUse(), c.playing ? 1 : 0);
    }
}

TEST_F(AudioTest, EnablingPlaysAsSetUpAndDisablingStops) {
    AudioPlayer source;
    source.clip = music;
    source.SetEnabled(false);
    source.Play();
    // A disabled player ignores both kinds of play request, and disabling one that sounds ends its
    // main clip and its one-shots.
    source.PlayOneShot(blip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.OneShots().empty());

    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(blip);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.OneShots().empty());

    source.playOnEnable = false;
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDeviceTest, OneShotsBeyondTheVoiceLimitAreKeptButSilent) {
    // With two voices, the third shot gets an empty voice id but is still listed. It ages like the
    // others, so one Advance past 0.25 s clears all three.
    AudioDevice device({.maxVoices = 2});
    if (!device.HasSound()) GTEST_SKIP() << "no OpenAL output; run with ALSOFT_DRIVERS=null";
    ClipPtr blip = Tone("blip", 0.25f);
    AudioPlayer source;
    for (int i = 0; i < 3; ++i) source.PlayOneShot(blip);
    ASSERT_EQ(source.OneShots().size(), 3u);
    EXPECT_TRUE(source.OneShots()[1].voice);
    EXPECT_FALSE(source.OneShots()[2].voice);
    source.Advance(0.3f);
    EXPECT_TRUE(source.OneShots().empty());
    EXPECT_EQ(device.VoicesInUse(), 0);
}

TEST_F(AudioTest, NoWarningWithAWorkingDevice) { EXPECT_TRUE(log.Problems().empty()); }

TEST(AudioNoDeviceTest, RunsSilentWithOneWarningAndKeepsState) {
    LogCapture log;
    // A device name that does not exist makes opening fail, so this test runs the same on machines
    // with and without an output.
    AudioDevice device({.deviceName = "no such output"});
    EXPECT_FALSE(device.HasSound());
    EXPECT_EQ(log.Count(LogLevel::Warning, "AUDIO: no device, sound is off"), 1);
    EXPECT_EQ(log.Problems().size(), 1u);

    AudioPlayer source;
    source.clip = Tone("music", 2.0f);
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(Tone("blip", 0.25f), 0.5f);
    source.Advance(0.1f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 0.1f, 1e-5f);
    EXPECT_EQ(source.OneShots().size(), 1u);
    EXPECT_FALSE(source.Voice());
    ASSERT_TRUE(device.Mixer().SetFloat("SFXVolume", -6.0206f));
    // Nothing sounds, yet the gain is still worked out from its parts: volume 0.5 * scale 0.5 *
    // group 0.5 = 0.125.
    EXPECT_NEAR(source.EffectiveGain(0.5f), 0.125f, 1e-5f);
    // Together with the 0.1 s above this passes the 2 s clip's end, so clips finish on time
    // without a voice to ask.
    source.Advance(2.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.OneShots().empty());
    EXPECT_EQ(log.Problems().size(), 1u);
}

TEST(AudioDeviceTest, VoicesOfAClosedDeviceReadAsGone) {
    VoiceId old;
    // Held by pointer so that the player can outlive the first device and be destroyed at a chosen
    // moment, after the second has a voice of its own.
    auto player = std::make_unique<AudioPlayer>();
    {
        AudioDevice first;
        if (!first.HasSound()) GTEST_SKIP() << "no OpenAL output; run with ALSOFT_DRIVERS=null";
        player->PlayOneShot(Tone("blip", 0.25f));
        old = player->OneShots()[0].voice;
    }
    AudioDevice second;
    AudioPlayer other;
    other.PlayOneShot(Tone("blip", 0.25f));
    // The second device has a voice in use by now, so an id that carried only a slot number could
    // be taken for it.
    EXPECT_FALSE(second.AppliedGain(old).has_value());
    player.reset();  // stopping a voice of the closed device leaves the new one's alone
    EXPECT_EQ(second.VoicesInUse(), 1);
}

TEST(AudioClipTest, Pcm16BecomesFloatsAndTakesItsLengthFromTheRate) {
    const std::int16_t pcm[] = {-32768, 0, 16384, 32767};
    ClipPtr clip = AudioClip::FromPcm16("pcm", pcm, 8);
    // Samples are divided by 32768, so 16384 becomes 0.5, -32768 becomes exactly -1 and 32767
    // stays just under 1. Four samples at 8 Hz last 0.5 s.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{-1, 0, 0.5f, 32767 / 32768.0f}));
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    AudioClip loud("loud", {2.0f, -3.0f}, 8000);
    EXPECT_EQ(loud.Samples(), (std::vector<float>{1, -1}));
}

TEST(AudioClipTest, AClipMadeLaterIsNamedAtOnceAndSoundsAsTheClipItWaitedFor) {
    std::promise<std::shared_ptr<const AudioClip>> making;
    AudioClip later("chime", making.get_future().share());
    // Asked before the promise is kept, so the name must not wait for the samples: on this single
    // thread such a wait would not end.
    EXPECT_EQ(later.Name(), "chime");
    making.set_value(std::make_shared<AudioClip>("chime", std::vector<float>{0.5f, 2.0f, -0.25f, 0}, 8));
    EXPECT_EQ(later.Samples(), (std::vector<float>{0.5f, 1, -0.25f, 0}));
    EXPECT_EQ(later.SampleRate(), 8);
    EXPECT_FLOAT_EQ(later.Length(), 0.5f);
}

TEST(AudioClipRegistryTest, FindsByNameAndReplacesOnReuse) {
    AudioClipRegistry registry;
    ClipPtr first = Tone("pop", 0.1f), second = Tone("pop", 0.2f);
    registry.Add(first);
    registry.Add(Tone("click", 0.1f));
    registry.Add(second);
    // The later clip of the same name wins, and names are case-sensitive. Names() comes back
    // sorted, as "click" was added after the first "pop".
    EXPECT_EQ(registry.Find("pop"), second);
    EXPECT_EQ(registry.Find("Pop"), nullptr);
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"click", "pop"}));
}

class SynthTest : public ::testing::Test {
protected:
    // The clips are synthesised once and shared by the tests of this suite, which must therefore
    // only read the registry.
    static void SetUpTestSuite() {
        clips = new AudioClipRegistry;
        Synth::AddGameClips(*clips);
    }
    static void TearDownTestSuite() { delete clips; }
    static inline AudioClipRegistry* clips = nullptr;
};

// Root mean square, a measure of loudness. It is summed in double so that long clips lose little
// precision, and it needs at least one sample, as the sum is divided by the count.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / s.size()));
}

TEST_F(SynthTest, EveryGameClipIsAudibleAndInRange) {
    for (const char* name : {"whoosh", "whoosh2", "whoosh3", "whoosh4", "pop", "tick", "go", "star",
                             "star2", "star3", "finish", "click", "coins", "wear", "denied", "suction", "music_menu",
                             "music_game"}) {
        SCOPED_TRACE(name);
        ClipPtr clip = clips->Find(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        const auto& s = clip->Samples();
        ASSERT_FALSE(s.empty());
        EXPECT_GT(Rms(s), 0.03f);
        auto [low, high] = std::minmax_element(s.begin(), s.end());
        EXPECT_GE(*low, -1.0f);
        EXPECT_LE(*high, 1.0f);
    }
    // Ties the registry to the list above: a clip added to the game but not listed here fails the
    // count.
    EXPECT_EQ(clips->Names().size(), 18u);
}

// The jump from the last sample back to the first must look like any other step of the sound.
TEST_F(SynthTest, LoopsRunOnFromTheirEndIntoTheirStart) {
    for (const char* name : {"suction", "music_menu", "music_game"}) {
        SCOPED_TRACE(name);
        const auto& s = clips->Find(name)->Samples();
        // The seam may be at most four times the RMS step between neighbouring samples; a larger
        // jump would be heard as a click. The loudness of the first and last twentieth is compared
        // as well, since a fade at one end could pass the first check.
        std::vector<float> steps(s.size() - 1);
        for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = s[i + 1] - s[i];
        EXPECT_LT(std::fabs(s.front() - s.back()), 4 * Rms(steps));
        EXPECT_NEAR(Rms({s.begin(), s.begin() + s.size() / 20}),
                    Rms({s.end() - s.size() / 20, s.end()}), 0.5f * Rms(s));
    }
}

TEST_F(SynthTest, MusicLoopsAreWholeBars) {
    // Bars * beats * 60 / tempo: 8 bars of 4 beats at 84 beats a minute last about 22.86 s, and 16
    // bars at 108 about 35.56 s.
    EXPECT_NEAR(clips->Find("music_menu")->Length(), 8 * 4 * 60 / 84.0f, 1e-3f);
    EXPECT_NEAR(clips->Find("music_game")->Length(), 16 * 4 * 60 / 108.0f, 1e-3f);
}

TEST_F(SynthTest, SameClipsOnEveryRunAndVariantsDiffer) {
    EXPECT_EQ(Synth::GameplayMusic()->Samples(), clips->Find("music_game")->Samples());
    // The variant index counts from 0, so 2 is the clip named "whoosh3".
    EXPECT_EQ(Synth::Whoosh(2)->Samples(), clips->Find("whoosh3")->Samples());
    EXPECT_NE(clips->Find("whoosh")->Samples(), clips->Find("whoosh2")->Samples());
    EXPECT_NE(clips->Find("star")->Samples(), clips->Find("star3")->Samples());
}

// Pitch in Hz from the strongest repeat of the waveform between 0.8 and 1.25 periods of `hz`.
double MeasuredPitch(const std::vector<float>& s, int rate, double hz) {
    // Multiplies the wave by itself shifted by `lag` samples and sums. The sum peaks where the
    // shift is one period and the wave lines up with itself.
    auto correlation = [&](int lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < s.size(); ++i) sum += s[i] * s[i + lag];
        return sum;
    };
    int best = 0;
    double bestValue = -1e30;
    // The range leaves out lag 0, where any wave matches itself best, and two periods, which would
    // read as an octave too low.
    for (int lag = static_cast<int>(0.8 * rate / hz); lag <= static_cast<int>(1.25 * rate / hz); ++lag)
        if (double c = correlation(lag); c > bestValue) bestValue = c, best = lag;
    double before = correlation(best - 1), after = correlation(best + 1);
    // The true period rarely falls on a whole sample, so a parabola through the best sum and its
    // neighbours gives the fraction. Sums of 8, 10 and 9 move the peak by 0.5 * (8 - 9) / (8 - 20
    // + 9), about 0.17 towards the larger neighbour.
    double peak = best + 0.5 * (before - after) / (before - 2 * bestValue + after);
    return rate / peak;
}

TEST(SynthInstrumentTest, EveryPitchedInstrumentIsInTune) {
    using namespace synth;
    struct Case {
        const char* name;
        void (*play)(Track&, const Strike&);
        float midi;
    };
    // Static so that the lambdas below can use it without a capture; a lambda with a capture does
    // not convert to the plain function pointer in Case.
    static Rng rng(7);
    const Case cases[] = {
        {"electric piano", ElectricPiano, 69}, {"bass", Bass, 41}, {"mallet", Mallet, 81},
        {"pluck", [](Track& t, const Strike& s) { Pluck(t, s, rng); }, 81},
        {"pluck low", [](Track& t, const Strike& s) { Pluck(t, s, rng); }, 60}};
    for (const Case& c : cases) {
        Track track(kMusicRate, 0.5, false);
        float hz = MidiToHz(c.midi);
        c.play(track, {.at = 0, .hold = 0.4f, .hz = hz, .velocity = 1});
        // Skips the first 2000 samples, where the attack would blur the pitch. The track must hold
        // at least 8000.
        std::vector<float> steady(track.samples.begin() + 2000, track.samples.begin() + 8000);
        // An octave is 1200 cents, so the 3 allowed are a ratio of about 1.0017, or 0.76 Hz at the
        // 440 Hz of note 69.
        double cents = 1200 * std::log2(MeasuredPitch(steady, kMusicRate.hz, hz) / hz);
        EXPECT_NEAR(cents, 0, 3) << c.name;
    }
}

}  // namespace
}  // namespace engine

/*
 * Traces the three switches from the store to the mixer and the haptics, and back to the store.
 * The controller loads and applies them in its first frame, so a test writes its keys before
 * Step(). Stored values are inverted: 0 or a missing key means on, 1 means off. Setters apply and
 * notify at once, and the keys are written on pause or quit. VibrateManager turns indexes into
 * haptic requests, which are recorded even when haptics are off, with played telling the
 * difference.
 */
#include "foundation/settings_controller.h"

#include "audio/vibrate_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/core/time.h"
#include "platform/services/haptics.h"
#include "support/game_fixture.h"

using Settings::SettingsController;

namespace {

class SettingsTest : public GameFixture {
protected:
    SettingsController& Create() {
        return world.CreateObject("Settings").AddComponent<SettingsController>();
    }
    // The mixer must know the parameter, as the result is dereferenced without a check.
    float Volume(const char* name) { return *world.Get<engine::AudioDevice>().Mixer().GetFloat(name); }
    engine::Haptics& Haptics() { return world.Get<engine::Haptics>(); }
};

TEST_F(SettingsTest, FreshInstallTurnsEverythingOnBeforeTheFirstFrameAndStoresZerosAtPause) {
    SettingsController& s = Create();
    EXPECT_FALSE(s.Music()) << "false until loaded before the first frame";
    // Switched off by hand so that the check after Step() can show the controller turning it on.
    Haptics().SetEnabled(false);
    Step();
    EXPECT_TRUE(s.Music() && s.Sounnd() && s.Vibrate());
    for (const char* p : {"MusicVolume", "SFXVolume", "UIVolume"}) EXPECT_EQ(Volume(p), 0) << p;
    EXPECT_TRUE(Haptics().Enabled());
    EXPECT_EQ(world.time().TargetFrameRate(), 60);
    EXPECT_FALSE(Prefs().HasKey("Smusic"));
    world.SendApplicationPause(true);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    for (const char* key : {"Smusic", "SSounnd", "SVibrate"}) EXPECT_EQ(Prefs().GetInt(key, -1), 0) << key;
}

TEST_F(SettingsTest, StoredOffSettingsApplyBeforeTheFirstFrame) {
    Prefs().SetInt("Smusic", 1);
    Prefs().SetInt("SVibrate", 1);
    SettingsController& s = Create();
    Step();
    EXPECT_FALSE(s.Music());
    EXPECT_EQ(Volume("MusicVolume"), -80);
    EXPECT_EQ(Volume("SFXVolume"), 0);
    EXPECT_FALSE(Haptics().Enabled());
    VibrateManager::Instance().Vibrate(0);
    // The request is still recorded when vibration is off; it just isn't played.
    ASSERT_EQ(Haptics().Requests().size(), 1u);
    EXPECT_FALSE(Haptics().Requests()[0].played);
}

TEST_F(SettingsTest, EveryWriteAppliesAndNotifiesEvenWithoutAChange) {
    SettingsController& s = Create();
    Step();
    std::vector<bool> music;
    s.OnMusicChange.Add([&](bool v) { music.push_back(v); });
    // Moves the parameter away from 0 behind the controller's back, so that a SetMusic(true) that
    // skipped unchanged values would leave -12.
    ASSERT_TRUE(world.Get<engine::AudioDevice>().Mixer().SetFloat("MusicVolume", -12));
    s.SetMusic(true);
    EXPECT_EQ(Volume("MusicVolume"), 0) << "the parameter is set again";
    s.SetSounnd(false);
    // One switch drives both the SFX and the UI volume and leaves the music alone.
    EXPECT_EQ(Volume("SFXVolume"), -80);
    EXPECT_EQ(Volume("UIVolume"), -80);
    EXPECT_EQ(Volume("MusicVolume"), 0);
    s.SetMusic(false);
    EXPECT_EQ(music, (std::vector<bool>{true, false}));
    world.SendApplicationQuit();
    EXPECT_EQ(Prefs().GetInt("Smusic"), 1);
    EXPECT_EQ(Prefs().GetInt("SSounnd"), 1);
}

TEST_F(SettingsTest, VibrateIndexesMapToKinds) {
    using K = engine::HapticKind;
    // Indexes past the last kind give the strongest one, so 7 and 100 act like 6.
    const std::pair<int, K> cases[] = {{0, K::Selection}, {4, K::LightImpact}, {6, K::HeavyImpact},
                                       {7, K::HeavyImpact}, {100, K::HeavyImpact}};
    for (auto [index, kind] : cases) {
        VibrateManager::Instance().Vibrate(index);
        EXPECT_EQ(Haptics().Requests().back().kind, kind) << index;
        EXPECT_TRUE(Haptics().Requests().back().played);
    }
}

// Pulses for quick events stay a few a second, each kind on its own clock; a vibration
// setting switched off silences them like every other request.
TEST_F(SettingsTest, ThrottledPulsesKeepTheirGapPerKind) {
    VibrateManager& vibrate = VibrateManager::Instance();
    // All five calls fall in one frame, so the first goes through and the other four make no
    // request at all.
    for (int i = 0; i < 5; ++i) vibrate.VibrateAtMostEvery(4, 0.25f);
    vibrate.VibrateAtMostEvery(5, 0.25f);
    EXPECT_EQ(Haptics().Requests().size(), 2u) << "one light and one medium impact";
    world.Run(6, 0.03f);  // 0.18 s
    vibrate.VibrateAtMostEvery(4, 0.25f);
    EXPECT_EQ(Haptics().Requests().size(), 2u);
    world.Run(3, 0.03f);  // 0.27 s
    vibrate.VibrateAtMostEvery(4, 0.25f);
    ASSERT_EQ(Haptics().Requests().size(), 3u);
    EXPECT_EQ(Haptics().Requests().back().kind, engine::HapticKind::LightImpact);
    Haptics().SetEnabled(false);
    // 0.3 s is past the gap, so the next call does make a request. Within the gap, back() would
    // still be the earlier, played one.
    world.Run(10, 0.03f);
    vibrate.VibrateAtMostEvery(4, 0.25f);
    EXPECT_FALSE(Haptics().Requests().back().played);
}

}  // namespace

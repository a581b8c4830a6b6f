/*
 * Tests the settings screen against the settings controller, the audio mixer, the haptics switch
 * and the stored preferences. The fixture clicks the screen's own buttons and reads back both the
 * toggles and what the settings act on. The first opening copies the stored settings into the
 * toggles, while later ones also write them back. A separate test uses two worlds over one
 * directory to show that settings survive a killed app.
 */
#include "ui/settings_ui.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "foundation/settings_controller.h"
#include "platform/audio/audio_device.h"
#include "platform/services/haptics.h"
#include "screens_rig.h"

namespace {

using Settings::SettingsController;

class SettingsScreenTest : public ScreensRig {
  protected:
    SettingsScreenTest()
        : settings(world.CreateObject("Settings").AddComponent<SettingsController>()) {}

    void OpenSettings() {
        ASSERT_TRUE(engine::ClickButton(world, "SettingsButton"));
        Simulate(0.5f);
    }
    void CloseSettings() {
        ASSERT_TRUE(engine::ClickButton(world, "CloseButton"));
        Simulate(0.5f);
    }
    // "Music" becomes SettingsPanel/Card/MusicRow/MusicToggle, so the rows and toggles in the
    // template must keep this naming.
    bool On(const char* toggle) const {
        return Get<engine::Toggle>("SettingsPanel/Card/" + std::string(toggle) + "Row/" + toggle +
                                   "Toggle")
            .IsOn();
    }
    // The tests expect 0 for a group that is on and -80 for one that is off.
    float Volume(const char* name) {
        return *world.Get<engine::AudioDevice>().Mixer().GetFloat(name);
    }
    /// Counts every change callback of the controller from now on.
    void CountChanges() {
        settings.OnMusicChange.Add([this](bool) { ++changes; });
        settings.OnSounndChange.Add([this](bool) { ++changes; });
        settings.OnVibrateChange.Add([this](bool) { ++changes; });
    }

    SettingsController& settings;
    int changes = 0;
};

TEST_F(SettingsScreenTest, FirstOpeningShowsTheStoredSettingsAndWritesNothing) {
    // A stored 1 means off. It is written before the first frame so that the controller starts
    // with it.
    Prefs().SetInt("Smusic", 1);
    Step();
    CountChanges();
    OpenSettings();
    EXPECT_FALSE(On("Music"));
    EXPECT_TRUE(On("Sound"));
    EXPECT_TRUE(On("Vibrate"));
    EXPECT_EQ(changes, 0);
}

TEST_F(SettingsScreenTest, LaterOpeningsWriteEachSettingBackUnchanged) {
    Prefs().SetInt("SSounnd", 1);
    Step();
    OpenSettings();
    CloseSettings();
    // Counting starts after the first opening and closing, so the total holds just the second
    // opening's writes.
    CountChanges();
    OpenSettings();
    EXPECT_EQ(changes, 3) << "each setting once";
    EXPECT_TRUE(settings.Music());
    EXPECT_FALSE(settings.Sounnd());
    EXPECT_EQ(Volume("MusicVolume"), 0);
    EXPECT_EQ(Volume("SFXVolume"), -80);
    EXPECT_TRUE(world.Get<engine::Haptics>().Enabled());
}

TEST_F(SettingsScreenTest, ASetterBeforeTheFirstOpeningMovesOnlyItsToggle) {
    Step();
    // Goes through the screen, not the controller: until the first opening the toggle moves but
    // the setting and the mixer keep their values.
    Object("SettingsPanel").GetComponent<GameUI::SettingsUI>()->SetMusic(false);
    EXPECT_FALSE(On("Music"));
    EXPECT_TRUE(settings.Music());
    EXPECT_EQ(Volume("MusicVolume"), 0);
}

TEST_F(SettingsScreenTest, PressingTheTogglesSwitchesTheSettingsAtOnce) {
    Step();
    OpenSettings();
    struct Case {
        const char* toggle;
        const char* parameter;  // null: the haptics switch
    };
    for (const Case& c : {Case{"MusicToggle", "MusicVolume"}, Case{"SoundToggle", "UIVolume"},
                          Case{"VibrateToggle", nullptr}}) {
        SCOPED_TRACE(c.toggle);
        // Each setting starts on, so the first press switches it off and the second on again.
        for (bool on : {false, true}) {
            ASSERT_TRUE(engine::ClickButton(world, c.toggle));
            Step();
            if (c.parameter)
                EXPECT_EQ(Volume(c.parameter), on ? 0 : -80);
            else
                EXPECT_EQ(world.Get<engine::Haptics>().Enabled(), on);
        }
    }
    // The loop left sound on, so this press switches it off. There is no frame before the checks:
    // the mixer must change within the click. SFXVolume is read here because the loop covered
    // UIVolume.
    ASSERT_TRUE(engine::ClickButton(world, "SoundToggle"));
    EXPECT_EQ(Volume("SFXVolume"), -80);
    EXPECT_EQ(Volume("MusicVolume"), 0) << "sound leaves the music alone";
}

// Two runs of the game on one data directory; the first ends as a phone kills a paused app.
TEST(SettingsPersistence,
     SettingsSwitchedOffReachTheDiskAtThePauseAndApplyBeforeTheNextFirstFrame) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gw-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Declared outside both worlds, so it records the problems of both runs, including those
    // logged while a world is torn down.
    engine::LogCapture log;
    {
        engine::World world;
        engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir));
        world.CreateObject("PlayerData").AddComponent<AppData::PlayerData>();
        world.CreateObject("Settings").AddComponent<SettingsController>();
        for (const char* t : {"templates/ui/speaker.json", "templates/ui/screens.json"})
            engine::Instantiate(world, *engine::Templates::Load(t).value);
        world.Step(0.02f);
        ASSERT_TRUE(engine::ClickButton(world, "SettingsButton"));
        // 20 frames of 0.02 s give the screen 0.4 s to open before its toggles are pressed.
        world.Run(20, 0.02f);
        ASSERT_TRUE(engine::ClickButton(world, "MusicToggle"));
        ASSERT_TRUE(engine::ClickButton(world, "VibrateToggle"));
        world.Step(0.02f);
        world.SendApplicationPause(true);
        EXPECT_EQ(engine::Preferences(world).GetInt("Smusic"), 1);
        EXPECT_EQ(engine::Preferences(world).GetInt("SVibrate"), 1);
    }
    {
        engine::World world;
        engine::InstallPreferences(world, engine::PreferenceStore::OpenIn(dir));  // nothing flushed after the pause
        // No screens are loaded in this run, so the controller alone has to apply the stored
        // settings, within one frame.
        SettingsController& settings =
            world.CreateObject("Settings").AddComponent<SettingsController>();
        world.Step(0.02f);
        EXPECT_FALSE(settings.Music());
        EXPECT_EQ(*world.Get<engine::AudioDevice>().Mixer().GetFloat("MusicVolume"), -80);
        EXPECT_EQ(*world.Get<engine::AudioDevice>().Mixer().GetFloat("SFXVolume"), 0);
        EXPECT_FALSE(world.Get<engine::Haptics>().Enabled());
    }
    std::filesystem::remove_all(dir);
    // A machine without sound output may log this one problem. rfind with position 0 matches only
    // at the start of the line; other problems fail the test.
    for (const engine::LogLine& line : log.Problems())
        EXPECT_EQ(line.text.rfind("AUDIO: no device", 0), 0u) << line.text;
}

}  // namespace

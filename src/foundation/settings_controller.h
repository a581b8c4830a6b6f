#pragma once
// The player's three on/off settings (music, sound, vibration). Each write applies at once to the
// mixer's volumes or the haptics switch and raises its callback; the settings are loaded before
// the first frame and written to the preference store, and flushed, when the application pauses
// or quits.

#include "foundation/singleton.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/data/data.h"

namespace Settings {

class SettingsController : public Singleton<SettingsController> {
    GW_COMPONENT(SettingsController, "Settings.SettingsController")

    engine::Callback<bool> OnMusicChange;
    engine::Callback<bool> OnSounndChange;
    engine::Callback<bool> OnVibrateChange;

    bool Music() const { return music; }
    /// "MusicVolume" 0 dB when on, -80 dB when off; raises OnMusicChange.
    void SetMusic(bool value);
    bool Sounnd() const { return sound; }
    /// "SFXVolume" and "UIVolume" 0 dB when on, -80 dB when off; raises OnSounndChange.
    void SetSounnd(bool value);
    bool Vibrate() const { return vibrate; }
    /// Switches every haptic of the game on or off; raises OnVibrateChange.
    void SetVibrate(bool value);

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Load();
    void Save();
    void SetVolume(const char* parameter, bool on);

    bool music = false;
    bool sound = false;
    bool vibrate = false;
    // The group whose mixer carries the three volume parameters.
    engine::MixerGroup musicMixer = engine::MixerGroup::Music;
};

}  // namespace Settings

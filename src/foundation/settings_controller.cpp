#include "foundation/settings_controller.h"

#include "foundation/save_loader.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"

namespace Settings {

using AppData::SaveLoader;

void SettingsController::Describe(engine::Fields& f) { f.Add("musicMixer", musicMixer); }

void SettingsController::SetVolume(const char* parameter, bool on) {
    // Every group of the game feeds one mixer: the audio device's.
    engine::AudioMixer& mixer = world().Get<engine::AudioDevice>().Mixer();
    if (!mixer.SetFloat(parameter, on ? 0.0f : -80.0f))
        engine::Log::Error(std::string("SETTINGS: the mixer has no parameter ") + parameter);
}

void SettingsController::SetMusic(bool value) {
    music = value;
    SetVolume("MusicVolume", value);
    if (!OnMusicChange.Empty()) OnMusicChange.Invoke(value);
}

void SettingsController::SetSounnd(bool value) {
    sound = value;
    SetVolume("SFXVolume", value);
    SetVolume("UIVolume", value);
    if (!OnSounndChange.Empty()) OnSounndChange.Invoke(value);
}

void SettingsController::SetVibrate(bool value) {
    vibrate = value;
    world().Get<engine::Haptics>().SetEnabled(value);
    if (!OnVibrateChange.Empty()) OnVibrateChange.Invoke(value);
}

void SettingsController::Start() {
    Load();
    world().time().SetTargetFrameRate(60);
}

// Each key stores whether its setting is off, so a fresh install starts with everything on.
void SettingsController::Load() {
    SetMusic(!SaveLoader<bool>("Smusic").Data());
    SetSounnd(!SaveLoader<bool>("SSounnd").Data());
    SetVibrate(!SaveLoader<bool>("SVibrate").Data());
}

// Flushed here too: the progress record may have flushed the store earlier in the same pause,
// and a phone may end a paused app without another word.
void SettingsController::Save() {
    SaveLoader<bool>("Smusic").Set(!music);
    SaveLoader<bool>("SSounnd").Set(!sound);
    SaveLoader<bool>("SVibrate").Set(!vibrate);
    engine::Preferences(world()).Flush();
}

void SettingsController::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SettingsController::OnApplicationQuit() { Save(); }

}  // namespace Settings

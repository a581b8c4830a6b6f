/*
 * Keeps three toggles and the stored settings in step. Opening the screen runs Init, which pushes
 * each stored value through the same setter that a toggle binding calls by name. The setters share
 * the init flag, which decides whether a call only moves the toggle or also writes the setting.
 */
#include "ui/settings_ui.h"

#include "foundation/settings_controller.h"
#include "platform/input/input.h"

namespace GameUI {

using Settings::SettingsController;

void SettingsUI::Describe(engine::Fields& f) {
    f.Add("musicToggle", musicToggle)
        .Add("soundToggle", soundToggle)
        .Add("vibrateToggle", vibrateToggle);
}

SettingsUI::SettingsUI() {
    using Bool = engine::Methods<bool>;
    Bool::Register(*this, "SetMusic", [this](bool v) { SetMusic(v); });
    Bool::Register(*this, "SetSound", [this](bool v) { SetSound(v); });
    Bool::Register(*this, "SetVibrate", [this](bool v) { SetVibrate(v); });
}

void SettingsUI::OnEnable() {
    Init();
}

void SettingsUI::Init() {
    const SettingsController& settings = SettingsController::Instance();
    SetMusic(settings.Music());
    SetSound(settings.Sounnd());
    SetVibrate(settings.Vibrate());
    // Set last, so that the first pass above writes nothing. The flag stays true, so later
    // openings write each value back just as it was read.
    init = true;
}

void SettingsUI::SetMusic(bool value) {
    musicToggle->SetIsOn(value);
    if (init) SettingsController::Instance().SetMusic(value);
}

void SettingsUI::SetSound(bool value) {
    soundToggle->SetIsOn(value);
    if (init) SettingsController::Instance().SetSounnd(value);
}

void SettingsUI::SetVibrate(bool value) {
    vibrateToggle->SetIsOn(value);
    if (init) SettingsController::Instance().SetVibrate(value);
}

}  // namespace GameUI

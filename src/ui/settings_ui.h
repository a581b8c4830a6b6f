#pragma once
// The settings screen's logic: three toggles that mirror the music, sound and vibration
// settings. The first opening only shows the stored states; from then on every setter call
// also writes its setting. Toggles reach the setters through their "onValueChanged" bindings.

#include "platform/data/data.h"
#include "platform/ui/ui.h"

namespace GameUI {

class SettingsUI : public engine::Component {
    GW_COMPONENT(SettingsUI, "GameUI.SettingsUI")

    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrateToggle;

    /// Registers "SetMusic", "SetSound" and "SetVibrate" (bool) for toggle bindings, callable
    /// while the screen is closed.
    SettingsUI();
    void Describe(engine::Fields& f) override;
    void OnEnable() override;

    /// Shows the controller's settings on the toggles, then lets the setters write them.
    void Init();
    void SetMusic(bool value);
    void SetSound(bool value);
    void SetVibrate(bool value);

  private:
    bool init = false;
};

}  // namespace GameUI

#pragma once
// The countdown popup: 3, 2, 1, "GO!" a tick period (0.6 s) apart, each with a sound, a haptic
// pulse and a small jump of the text; 0.4 s after "GO!" it empties the text and closes, which
// calls the popup's OnClose.

#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "ui/ui_panel.h"

namespace GameUI {

class UITimer : public UIPopupPanel {
    GW_COMPONENT(UITimer, "GameUI.UITimer")

    engine::Ref<engine::ScreenText> text;
    /// The next number shown; set to 3 at every start.
    int count = 3;
    engine::Asset<engine::AudioClip> tickSound;
    engine::Asset<engine::AudioClip> completeSound;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    /// Opens or closes like any popup; opening also restarts the count from 3.
    void SetActiv(bool value) override;
    /// Restarts the count from 3 without touching the window.
    void TimerActiv();

  private:
    void Tick();
    void Complete();
    void Restart();

    engine::Callback<> OnTick;
    float t = 0;         // seconds since the last tick
    float tStep = 0.6f;  // seconds between ticks
};

}  // namespace GameUI

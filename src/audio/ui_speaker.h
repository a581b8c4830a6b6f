#pragma once
// Gives a control the player taps (a button or a toggle) the interface click sound and a
// selection haptic on every click.

#include "platform/data/data.h"

namespace AppAudio {

class UISpeaker : public engine::Component {
    GW_COMPONENT(UISpeaker, "AppAudio.UISpeaker")

    enum class SpeakElement { Button = 0, None = 1 };

    SpeakElement speakElement = SpeakElement::Button;

    void Describe(engine::Fields& f) override;
    /// Hooks the button or toggle on its own object, once, when `speakElement` is Button.
    void Start() override;
    /// The click sound on the interface source, then a selection haptic.
    void OnClick();
};

}  // namespace AppAudio

GW_ENUM_NAMES(AppAudio::UISpeaker::SpeakElement, "Button", "None");

#pragma once
// Plays one editor-set clip on the effects or interface source of the global speaker when a
// control or an animation calls "Speak".

#include "platform/audio/audio.h"
#include "platform/data/data.h"

namespace AppAudio {

class SpeakSender : public engine::Component {
    GW_COMPONENT(SpeakSender, "AppAudio.SpeakSender")

    enum class Speaker { UI = 0, SFX = 1 };

    Speaker speaker = Speaker::UI;
    engine::Asset<engine::AudioClip> clip;

    /// Registers "Speak" (no argument, and with a float volume scale) for bindings.
    SpeakSender();
    void Describe(engine::Fields& f) override;

    /// Plays `clip` once at full volume on the chosen source.
    void Speak();
    /// Plays `clip` once at `value` (0..1) times the source's volume.
    void Speak(float value);
};

}  // namespace AppAudio

GW_ENUM_NAMES(AppAudio::SpeakSender::Speaker, "UI", "SFX");

#pragma once
// An audio source of its own with a random pitch, for sounds placed on one object.

#include "platform/audio/audio.h"
#include "platform/data/data.h"

namespace AppAudio {

class LocalSpeaker : public engine::Component {
    GW_COMPONENT(LocalSpeaker, "AppAudio.LocalSpeaker")

    /// Registers "RandomPitch" for bindings.
    LocalSpeaker();
    void Describe(engine::Fields& f) override;

    /// Sets the source's pitch to a random factor in [0.9, 1.1].
    void RandomPitch();
    void PlayOneShot(const engine::ClipPtr& audioClip);
    /// One-shot at `volume` (0..1) times the source's volume.
    void PlayOneShot(const engine::ClipPtr& audioClip, float volume);

  private:
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace AppAudio

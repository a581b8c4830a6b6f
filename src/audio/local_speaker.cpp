/*
 * Plays one-shots on the component's own audio source, with no fading by camera distance.
 */
#include "audio/local_speaker.h"

#include "platform/core/core.h"

namespace AppAudio {

void LocalSpeaker::Describe(engine::Fields& f) {
    f.Add("audioSource", audioSource);
}

LocalSpeaker::LocalSpeaker() {
    RegisterMethod("RandomPitch", [this] { RandomPitch(); });
}

void LocalSpeaker::RandomPitch() {
    // The pitch is replaced, not multiplied, so repeated calls never drift outside the range.
    audioSource->pitch = world().random().Range(0.9f, 1.1f);
}

void LocalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip) {
    PlayOneShot(audioClip, 1);
}

void LocalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip, float volume) {
    audioSource->PlayOneShot(audioClip, volume);
}

}  // namespace AppAudio

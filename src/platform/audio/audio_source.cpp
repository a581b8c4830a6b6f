/*
 * Copies the component's editable fields into an AudioPlayer and drives that player from the
 * lifecycle callbacks. Sync runs before playing, enabling and advancing, so the player acts on
 * current values.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/world.h"

namespace engine {

// A new player is enabled by default; switching it off makes Play do nothing until OnEnable.
AudioSource::AudioSource() { player_.SetEnabled(false); }

void AudioSource::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("clip", clip)
        .Add("loop", loop)
        .Add("playOnEnable", playOnEnable)
        .Add("volume", volume)
        .Add("pitch", pitch)
        .Add("output", output);
}

void AudioSource::Play() {
    Sync();
    player_.Play();
}

void AudioSource::Stop() { player_.Stop(); }

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
    Sync();
    player_.PlayOneShot(oneShot, volumeScale);
}

// The result is dropped: asking for the device is what gets it made.
void AudioSource::Awake() { world().Get<AudioDevice>(); }

void AudioSource::OnEnable() {
    // Must come first, since SetEnabled reads playOnEnable and clip at once.
    Sync();
    player_.SetEnabled(true);
}

void AudioSource::Update() {
    Sync();
    player_.Advance(world().time().UnscaledDeltaTime());
}

void AudioSource::OnDisable() { player_.SetEnabled(false); }

void AudioSource::OnDestroy() { player_.Stop(); }

void AudioSource::Sync() {
    player_.clip = clip.ptr;
    player_.loop = loop;
    player_.playOnEnable = playOnEnable;
    player_.volume = volume;
    player_.pitch = pitch;
    player_.output = output;
}

}  // namespace engine

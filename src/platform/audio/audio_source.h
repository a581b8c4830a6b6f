#pragma once

#include "platform/audio/audio_player.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/data/fields.h"
#include "platform/tween/tween_property.h"

namespace engine {

/// An audio source on a scene object: the editor-set clip and settings, played through the
/// world's AudioDevice. Enabling it plays `clip` when `playOnEnable` is set; disabling it (or
/// its object) stops everything it plays. The sound is not placed in space.
class AudioSource : public Component {
    GW_COMPONENT(AudioSource, "AudioSource")

    Asset<AudioClip> clip;
    bool loop = false;
    bool playOnEnable = true;
    float volume = 1;  ///< 0..1
    float pitch = 1;   ///< playback speed factor
    MixerGroup output = MixerGroup::Sfx;

    AudioSource();
    void Describe(Fields& fields) override;

    /// Starts `clip` from its beginning; one-shots go on. Ignored while not active and enabled.
    void Play();
    /// Silences the clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once at `volumeScale` times the volume, over everything else.
    /// Ignored while not active and enabled.
    void PlayOneShot(const ClipPtr& oneShot, float volumeScale = 1);
    bool IsPlaying() const { return player_.IsPlaying(); }
    /// Seconds into the clip.
    float PlaybackTime() const { return player_.PlaybackTime(); }
    /// What plays now: the main clip, one-shots, effective gains.
    const AudioPlayer& Player() const { return player_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Sync();
    AudioPlayer player_;
};

}  // namespace engine

GW_ENUM_NAMES(engine::MixerGroup, "Master", "Music", "Sfx", "Ui");
GW_TWEEN_FIELD(PitchProperty, engine::AudioSource, pitch);
GW_TWEEN_FIELD(VolumeProperty, engine::AudioSource, volume);

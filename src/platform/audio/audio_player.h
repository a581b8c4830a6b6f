#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"

namespace engine {

/// A clip played once on top of whatever its player plays.
struct OneShot {
    ClipPtr clip = {};
    float volumeScale = 1;
    float time = 0;  ///< seconds into the clip
    VoiceId voice = {};  ///< empty while silent
};

/// Plays one main clip (looped or not) and any number of overlapping one-shots, at the player's
/// volume and pitch, through a mixer group of the live AudioDevice, which must exist. Playing
/// state and time are kept here, advanced by `Advance`, so they are the same with or without a
/// sound card. The public fields may change at any time; `Advance` passes them on to OpenAL.
class AudioPlayer {
public:
    ClipPtr clip;
    bool loop = false;
    bool playOnEnable = true;  ///< start `clip` whenever the player is enabled
    float volume = 1;          ///< 0..1
    float pitch = 1;           ///< playback speed factor, 1 is the clip's own
    MixerGroup output = MixerGroup::Sfx;

    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Starts `clip` from its beginning, replacing the main clip; one-shots go on. Ignored while
    /// disabled or without a clip.
    void Play();
    /// Silences the main clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once at `volumeScale` times the volume; overlaps everything else.
    /// Ignored while disabled.
    void PlayOneShot(ClipPtr oneShot, float volumeScale = 1);
    /// Enabling plays `clip` when `playOnEnable` is set; disabling stops everything.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    /// True while the main clip plays.
    bool IsPlaying() const { return playing_; }
    /// Seconds into the main clip.
    float PlaybackTime() const { return time_; }
    /// The main clip being played (the one `Play` started), empty when stopped.
    const ClipPtr& PlayingClip() const { return playingClip_; }
    const std::vector<OneShot>& OneShots() const { return shots_; }
    /// The main clip's voice, for reading back what OpenAL holds.
    VoiceId Voice() const { return voice_; }
    /// volume x `volumeScale` x the output group's gain (master included).
    float EffectiveGain(float volumeScale = 1) const;

    /// Moves playback on by `seconds` of real time and applies changed fields.
    void Advance(float seconds);

private:
    AudioDevice::VoiceMix BaseMix() const;
    AudioDevice::VoiceMix ShotMix(float volumeScale) const;
    void Sync();
    void StopMain();

    bool enabled_ = true;
    bool playing_ = false;
    float time_ = 0;
    ClipPtr playingClip_;
    VoiceId voice_;
    AudioDevice::VoiceMix pushed_;
    std::vector<OneShot> shots_;
};

}  // namespace engine

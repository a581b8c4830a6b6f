/*
 * Keeps the playing state of a main clip and its one-shots on its own clock, and asks the device
 * just to make them heard. Play and PlayOneShot push changed fields through Sync before starting a
 * voice; Advance moves the clocks, retires what has ended and syncs again. The mix last sent is
 * kept in pushed_, which Sync compares against and ShotMix builds on.
 */
#include "platform/audio/audio_player.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/math/math.h"

namespace engine {
namespace {

AudioDevice& Device() {
    AudioDevice* device = AudioDevice::Current();
    assert(device && "create the AudioDevice before playing sound");
    return *device;
}

}  // namespace

AudioPlayer::~AudioPlayer() {
    // A player may outlive the device, and Stop would then fail the assertion in Device().
    if (!AudioDevice::Current()) return;
    Stop();
}

void AudioPlayer::Play() {
    if (!enabled_ || !clip) return;
    // Stopping first keeps Sync from updating a voice that is about to be replaced.
    StopMain();
    Sync();
    playingClip_ = clip;
    playing_ = true;
    voice_ = Device().StartVoice(clip, pushed_);
}

void AudioPlayer::Stop() {
    StopMain();
    for (OneShot& shot : shots_) Device().StopVoice(shot.voice);
    shots_.clear();
}

void AudioPlayer::PlayOneShot(ClipPtr oneShot, float volumeScale) {
    if (!enabled_ || !oneShot) return;
    Sync();
    volumeScale = std::max(volumeScale, 0.0f);
    VoiceId voice = Device().StartVoice(oneShot, ShotMix(volumeScale));
    shots_.push_back({std::move(oneShot), volumeScale, 0, voice});
}

void AudioPlayer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled)
        Stop();
    else if (playOnEnable)
        Play();
}

float AudioPlayer::EffectiveGain(float volumeScale) const {
    return Clamp01(volume) * std::max(volumeScale, 0.0f) * Device().Mixer().Gain(output);
}

void AudioPlayer::Advance(float seconds) {
    // A negative pitch counts as 0 here, so time stands still instead of running backwards.
    float step = seconds * std::max(pitch, 0.0f);
    if (playing_) {
        time_ += step;
        float length = playingClip_->Length();
        if (time_ >= length) {
            // fmod copes with a step longer than the clip: 5.5 s into a 2 s loop becomes 1.5 s. A
            // zero length would make it NaN, so such a clip stops instead.
            if (loop && length > 0)
                time_ = std::fmod(time_, length);
            else
                StopMain();
        }
    }
    std::erase_if(shots_, [&](OneShot& shot) {
        shot.time += step;
        if (shot.time < shot.clip->Length()) return false;
        Device().StopVoice(shot.voice);
        return true;
    });
    Sync();
}

AudioDevice::VoiceMix AudioPlayer::BaseMix() const {
    return {.group = output, .gain = Clamp01(volume), .pitch = pitch, .loop = loop};
}

AudioDevice::VoiceMix AudioPlayer::ShotMix(float volumeScale) const {
    // Starts from pushed_, not the public fields, so Sync must have run for the shot to get
    // current settings.
    AudioDevice::VoiceMix mix = pushed_;
    mix.gain *= volumeScale;
    mix.loop = false;
    return mix;
}

void AudioPlayer::Sync() {
    AudioDevice::VoiceMix base = BaseMix();
    if (base == pushed_) return;
    pushed_ = base;
    AudioDevice& device = Device();
    device.UpdateVoice(voice_, pushed_);
    for (const OneShot& shot : shots_) device.UpdateVoice(shot.voice, ShotMix(shot.volumeScale));
}

void AudioPlayer::StopMain() {
    if (playing_) Device().StopVoice(voice_);
    playing_ = false;
    time_ = 0;
    playingClip_.reset();
    voice_ = {};
}

}  // namespace engine

#include "tree/sound_effector.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"

using namespace engine;

GW_TWEEN_FIELD(PitchProperty, engine::AudioSource, pitch);
GW_TWEEN_FIELD(VolumeProperty, engine::AudioSource, volume);

GW_REGISTER_COMPONENT(SoundEffector);

void SoundEffector::DempSound(float delay) {
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    const float h = delay * 0.5f;
    TweenChain().Pitch(*source, dempPitch, h, Ease::Smooth).Delay(h).Pitch(*source, defaultPitch, h, Ease::Smooth);
    TweenChain().Volume(*source, dempVolume, h, Ease::Smooth).Delay(h).Volume(*source, defaultVolume, h, Ease::Smooth);
}

void SoundEffector::Play(bool value) {
    if (AudioSource* source = _audioSource.Get()) source->SetEnabled(value);
}

void SoundEffector::Start() {
    if (!_audioSource) Log::Error("SoundEffector on '" + gameObject().Path() + "' has no audio source; the suction is silent");
}

void SoundEffector::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("defaultPitch", defaultPitch)
        .Add("dempPitch", dempPitch)
        .Add("defaultVolume", defaultVolume)
        .Add("dempVolume", dempVolume)
        .Add("_audioSource", _audioSource);
}

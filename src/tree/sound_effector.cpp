#include "tree/sound_effector.h"

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/tween/tween.h"

using namespace engine;

// A newer dip drops the return of an older one that has not begun: otherwise a long dip
// started just before a short one would bring the sound back after the short one had ended,
// and a fade to silence right after entering VacuumProcess would be undone.
void SoundEffector::DempSound(float delay) {
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    const float h = delay * 0.5f;
    const std::uint32_t dip = ++_dips;
    _restPitch = defaultPitch;
    _restVolume = defaultVolume;
    _restSeconds = h;
    Tween::Pitch(*source, dempPitch, h, Ease::Smooth);
    // Only the latest dip returns, so its levels live here and the callback stays small enough
    // for the tween's callback storage, with no heap block per dip.
    Tween::Volume(*source, dempVolume, h, Ease::Smooth).Join().Then([self = Ref<SoundEffector>(this), dip] {
        if (self && self->_dips == dip) self->Rest();
    });
}

void SoundEffector::Rest() {
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    Tween::Pitch(*source, _restPitch, _restSeconds, Ease::Smooth);
    Tween::Volume(*source, _restVolume, _restSeconds, Ease::Smooth);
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

#pragma once
// The tree's continuous suction sound: switches its audio source on and off and dips it, the
// pitch and the volume gliding to damped levels and back. The levels come from the template.

#include <cstdint>

#include "platform/core/core.h"
#include "platform/data/data.h"

namespace engine {
class AudioSource;
}

class SoundEffector : public engine::Component {
    GW_COMPONENT(SoundEffector, "SoundEffector")

    float defaultPitch = 0;   ///< pitch at rest; a dip returns to it
    float dempPitch = 0;      ///< pitch at the bottom of a dip
    float defaultVolume = 0;  ///< volume at rest, 0..1; a dip returns to it
    float dempVolume = 0;     ///< volume at the bottom of a dip, 0..1
    engine::Ref<engine::AudioSource> _audioSource;  ///< the suction sound; editor-set

    /// One dip of `delay` seconds: down over the first half, back to the rest levels read now
    /// over the second (unless a newer dip has begun by then).
    void DempSound(float delay);
    /// Switches the audio source on (it plays its clip) or off.
    void Play(bool value);

    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    void Rest();

    std::uint32_t _dips = 0;  // dips begun; only the latest one returns to its rest levels
    // The latest dip's return: the rest levels when it began, and how long the return takes.
    float _restPitch = 0;
    float _restVolume = 0;
    float _restSeconds = 0;
};

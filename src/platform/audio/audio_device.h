#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/world.h"

namespace engine {

struct AudioDeviceDef {
    /// OpenAL output device by name; empty picks the system's default.
    std::string deviceName = {};
    /// Sounds that can be heard at once; further one-shots are kept track of but silent.
    int maxVoices = 64;
};

/// One sounding OpenAL source, handed out by the device. Generation-checked: a voice that was
/// stopped, or that belonged to a device that has closed, reads as gone.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// The process's audio output and its mixer. With no usable device it logs one warning and
/// runs silent: sources still keep their playing state, time and gains. Only one exists at a
/// time: a running world holds it as a service (`world.Get<AudioDevice>()`, made at the latest
/// when the first AudioSource wakes); code that runs without a world makes its own.
class AudioDevice : public Service {
public:
    explicit AudioDevice(const AudioDeviceDef& def = {});
    /// The world's device, on the default output.
    explicit AudioDevice(World& world);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The live device; null before one is made or after it is gone.
    static AudioDevice* Current();

    /// True when sound reaches an OpenAL device, false when running silent.
    bool HasSound() const;
    /// The OpenAL device's name; empty when running silent.
    const std::string& Name() const;
    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }
    /// The gain OpenAL holds for `voice`, read back from it; empty when the voice is gone.
    std::optional<float> AppliedGain(VoiceId voice) const;
    /// Voices sounding now.
    int VoicesInUse() const;

private:
    friend class AudioPlayer;
    /// How a voice sounds; `gain` is before the mixer.
    struct VoiceMix {
        MixerGroup group = MixerGroup::Sfx;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool operator==(const VoiceMix&) const = default;
    };
    /// Starts `clip` from its beginning; empty when silent or out of voices.
    VoiceId StartVoice(const ClipPtr& clip, const VoiceMix& mix);
    void UpdateVoice(VoiceId voice, const VoiceMix& mix);
    void StopVoice(VoiceId voice);
    void ApplyMixer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    AudioMixer mixer_;
};

}  // namespace engine

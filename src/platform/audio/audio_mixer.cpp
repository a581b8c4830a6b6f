/*
 * Turns decibel settings per mixer group into linear gains. A write by parameter name is resolved
 * to a group, whose enum value is the slot in the decibel array that Gain reads later. SetFloat
 * stores first and then runs the change callback, so a listener that asks for gains already gets
 * the new ones.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>
#include <string_view>

namespace engine {
namespace {

// Indexed by the MixerGroup value, so the order here must follow the enum.
constexpr std::array<std::string_view, 4> kGroupNames{"Master", "Music", "Sfx", "Ui"};

struct Parameter {
    std::string_view name;
    MixerGroup group;
};
constexpr std::array<Parameter, 4> kParameters{{{"MasterVolume", MixerGroup::Master},
                                                {"MusicVolume", MixerGroup::Music},
                                                {"SFXVolume", MixerGroup::Sfx},
                                                {"UIVolume", MixerGroup::Ui}}};

const Parameter* FindParameter(std::string_view name) {
    for (const Parameter& p : kParameters)
        if (p.name == name) return &p;
    return nullptr;
}

constexpr float kSilenceDecibels = -80.0f;

}  // namespace

std::string_view MixerGroupName(MixerGroup group) {
    return kGroupNames[static_cast<std::size_t>(group)];
}

std::optional<MixerGroup> MixerGroupFromName(std::string_view name) {
    for (std::size_t i = 0; i < kGroupNames.size(); ++i)
        if (kGroupNames[i] == name) return static_cast<MixerGroup>(i);
    return std::nullopt;
}

AudioMixer::AudioMixer(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    decibels_[static_cast<std::size_t>(p->group)] = decibels;
    if (onChange_) onChange_();
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return std::nullopt;
    return decibels_[static_cast<std::size_t>(p->group)];
}

float AudioMixer::Gain(MixerGroup group) const {
    float master = DecibelsToGain(decibels_[0]);
    // Master must leave here, or its gain would be counted twice. With Master and Music both at -6
    // dB, Music gets about 0.5 * 0.5 = 0.25.
    if (group == MixerGroup::Master) return master;
    return master * DecibelsToGain(decibels_[static_cast<std::size_t>(group)]);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula alone would give 0.0001 at -80 dB, quiet but not zero.
    if (decibels <= kSilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine

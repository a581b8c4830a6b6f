#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

/// Where a source's sound goes. Every group feeds Master.
enum class MixerGroup { Master, Music, Sfx, Ui };

/// "Master", "Music", "Sfx" or "Ui", as templates name the groups.
std::string_view MixerGroupName(MixerGroup group);
/// The group of that name, or empty.
std::optional<MixerGroup> MixerGroupFromName(std::string_view name);

/// The game's mixer: one volume in decibels per group, exposed as the parameters "MasterVolume",
/// "MusicVolume", "SFXVolume" and "UIVolume". -80 dB and below is silence.
class AudioMixer {
public:
    /// `onChange` runs after every successful `SetFloat` (the device re-applies its gains).
    explicit AudioMixer(std::function<void()> onChange = {});

    /// Sets an exposed parameter in decibels; false when no parameter has that name.
    [[nodiscard]] bool SetFloat(std::string_view name, float decibels);
    /// An exposed parameter in decibels, or empty when no parameter has that name.
    std::optional<float> GetFloat(std::string_view name) const;
    /// Linear gain of `group` including the master volume, in [0, ...).
    float Gain(MixerGroup group) const;

    /// 10^(dB / 20), and exactly 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);

private:
    std::array<float, 4> decibels_{};
    std::function<void()> onChange_;
};

}  // namespace engine

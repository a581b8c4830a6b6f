#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory as float samples in [-1, 1]. Nothing changes it once made; it is
/// shared (ClipPtr) by every source that plays it, and its OpenAL copy lives as long as it does.
class AudioClip {
public:
    /// Clip from float samples at `sampleRate` samples per second; samples are clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    /// Clip from signed 16-bit samples at `sampleRate` samples per second.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name,
                                                      std::span<const std::int16_t> samples,
                                                      int sampleRate);

    const std::string& Name() const { return name_; }
    /// Samples per second.
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    /// Duration in seconds.
    float Length() const { return static_cast<float>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine

#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory as float samples in [-1, 1]. Nothing changes it once made; it is
/// shared (ClipPtr) by every source that plays it, and its OpenAL copy lives as long as it does.
/// A clip can stand for a sound that is still being made: its name is known at once, so content
/// can name it, and the first read of its sound waits until it is there.
class AudioClip {
public:
    /// Clip from float samples at `sampleRate` samples per second; samples are clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    /// Clip whose sound is the clip `made` delivers (being made elsewhere, see Async).
    AudioClip(std::string name, std::shared_future<std::shared_ptr<const AudioClip>> made);
    /// Clip from signed 16-bit samples at `sampleRate` samples per second.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name,
                                                      std::span<const std::int16_t> samples,
                                                      int sampleRate);

    const std::string& Name() const { return name_; }
    /// Samples per second.
    int SampleRate() const { return Sound().sampleRate_; }
    const std::vector<float>& Samples() const { return Sound().samples_; }
    /// Duration in seconds.
    float Length() const { return static_cast<float>(Samples().size()) / SampleRate(); }

private:
    /// The clip that holds the samples: this one, or the one being made (waited for).
    const AudioClip& Sound() const { return made_.valid() ? *made_.get() : *this; }

    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = 0;
    std::shared_future<std::shared_ptr<const AudioClip>> made_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine

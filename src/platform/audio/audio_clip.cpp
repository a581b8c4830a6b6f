/*
 * Builds clips from samples at hand, or around a future that delivers the sound later; `made_`
 * tells the accessors which of the two to read.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    assert(sampleRate_ > 0 && "a clip needs a positive sample rate");
    for (float& s : samples_) s = std::clamp(s, -1.0f, 1.0f);
}

// Does not wait: only the name is known, and the clip's own samples stay empty.
AudioClip::AudioClip(std::string name, std::shared_future<std::shared_ptr<const AudioClip>> made)
    : name_(std::move(name)), made_(std::move(made)) {
    assert(made_.valid() && "a clip made later needs the future that makes it");
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name,
                                                      std::span<const std::int16_t> samples,
                                                      int sampleRate) {
    std::vector<float> floats(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so nothing gets
    // clamped.
    std::transform(samples.begin(), samples.end(), floats.begin(),
                   [](std::int16_t s) { return s / 32768.0f; });
    return std::make_shared<AudioClip>(std::move(name), std::move(floats), sampleRate);
}

}  // namespace engine

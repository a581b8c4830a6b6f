/*
 * Holds the buffer operations and wavetable construction that the clip generators share. Track
 * methods change samples in place, except Trimmed, which returns a copy.
 */
#include "platform/audio/synth_dsp.h"

#include <algorithm>

namespace engine::synth {

Wavetable::Wavetable(std::initializer_list<float> harmonics) {
    // Fills one entry past the cycle, because At reads the next entry when interpolating from the
    // last.
    for (int i = 0; i <= kSize; ++i) {
        float x = static_cast<float>(i) / kSize;
        int h = 1;
        for (float amplitude : harmonics) table_[i] += amplitude * std::sin(kTwoPi * h++ * x);
    }
}

const Wavetable& SineTable() {
    // Never destroyed: clips may still be in the making on other threads while the process exits.
    static const Wavetable& sine = *new Wavetable{1.0f};
    return sine;
}

std::vector<float> Track::Trimmed() const {
    // base() points just past the last nonzero sample; an all-silent track gives an empty result.
    auto end = std::find_if(samples.rbegin(), samples.rend(), [](float s) { return s != 0; });
    return {samples.begin(), end.base()};
}

void Track::Add(const Track& other, float gain) {
    assert(other.Length() == Length());
    for (long i = 0; i < Length(); ++i) samples[i] += gain * other.samples[i];
}

void Track::Echo(double delay, float feedback, float wet) {
    long n = Length();
    long d = rate.Samples(delay);
    assert(d > 0 && d < n);
    std::vector<float> line(samples.size());
    auto back = [&](long i) { return i >= d ? line[i - d] : circular ? line[i - d + n] : 0.0f; };
    // On a loop, the first lap finds no echoes before the start; the second picks up those left at
    // the end.
    for (int lap = circular ? 2 : 1; lap > 0; --lap)
        for (long i = 0; i < n; ++i) line[i] = samples[i] + feedback * back(i);
    for (long i = 0; i < n; ++i) samples[i] += wet * back(i);
}

void Track::FadeOut(double seconds) {
    long n = std::min(Length(), rate.Samples(seconds));
    // Runs backwards from the end, where i = 0 makes the final sample exactly zero.
    for (long i = 0; i < n; ++i) samples[Length() - 1 - i] *= static_cast<float>(i) / n;
}

void Track::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Avoids dividing by zero on a silent or empty track.
    if (loudest == 0) return;
    float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

}  // namespace engine::synth

#pragma once
// Building blocks of the clip synthesiser: a seeded noise source, wavetable oscillators,
// filters and a mixing helper for plain and looping (circular) buffers. Internal to the module.

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace engine::synth {

inline constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

/// Samples per second, and the conversions that depend on it.
struct Rate {
    int hz;
    long Samples(double seconds) const { return std::lround(seconds * hz); }
    /// Per-sample factor that makes a level fall to 1/e in `seconds`.
    float Decay(float seconds) const { return std::exp(-1.0f / (seconds * hz)); }
};
/// Effects are made at full rate; music, which is softened above 9 kHz anyway, at half.
inline constexpr Rate kEffectRate{44100};
inline constexpr Rate kMusicRate{22050};

/// xorshift32: the same seed gives the same noise on every run.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    /// Uniform in [0, 1).
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2 - 1; }

private:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_;
};

/// Phase in fixed point: the full 32-bit range is one cycle, so it wraps by itself.
using Cycle = std::uint32_t;
inline constexpr double kCycle = 4294967296.0;
/// `cycles` (any real number) as a phase.
inline Cycle ToCycle(float cycles) {
    return static_cast<Cycle>(static_cast<std::int64_t>(static_cast<double>(cycles) * kCycle));
}

/// One cycle of a waveform, sampled finely enough for linear interpolation.
class Wavetable {
public:
    /// Sum of harmonics with the given amplitudes (first is the fundamental), peak not normalised.
    Wavetable(std::initializer_list<float> harmonics);
    float At(Cycle phase) const {
        Cycle i = phase >> kFractionBits;
        float f = static_cast<float>(phase & kFractionMask) * (1.0f / (kFractionMask + 1.0f));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int kSizeBits = 11;
    static constexpr int kSize = 1 << kSizeBits;
    static constexpr int kFractionBits = 32 - kSizeBits;
    static constexpr Cycle kFractionMask = (Cycle{1} << kFractionBits) - 1;
    std::array<float, kSize + 1> table_{};
};

const Wavetable& SineTable();

/// Phase accumulator.
struct Phase {
    explicit Phase(Rate rate) : perHz(kCycle / rate.hz) {}
    /// The phase now, then one sample on at `hz`.
    Cycle Step(float hz) {
        Cycle now = value;
        value += static_cast<Cycle>(hz * perHz);
        return now;
    }
    double perHz;
    Cycle value = 0;
};

/// Chamberlin state-variable filter; stable below about a sixth of the sample rate.
struct StateVariable {
    explicit StateVariable(Rate r) : rate(r) {}
    /// Sets the centre frequency in Hz.
    void Tune(float hz) {
        f = 2 * std::sin(std::numbers::pi_v<float> * std::fmin(hz, rate.hz / 6.0f) / rate.hz);
    }
    /// Advances with damping `q` (2 is gentle, 0.2 sharp); returns the band-pass.
    float Band(float in, float q) {
        low += f * band;
        float high = in - low - q * band;
        band += f * high;
        return band;
    }
    Rate rate;
    float low = 0, band = 0, f = 0;
};

/// One-pole low-pass.
struct OnePole {
    float state = 0;
    float coefficient;
    OnePole(float hz, Rate rate) : coefficient(1 - std::exp(-kTwoPi * hz / rate.hz)) {}
    float Low(float in) { return state += coefficient * (in - state); }
};

/// A mono buffer that is either a one-shot (sound past the end is dropped) or a loop (sound past
/// the end wraps to the start, which makes the loop seamless).
struct Track {
    Rate rate;
    std::vector<float> samples;
    bool circular = false;

    Track(Rate r, double seconds, bool loops)
        : rate(r), samples(static_cast<std::size_t>(r.Samples(seconds))), circular(loops) {}
    long Length() const { return static_cast<long>(samples.size()); }
    double Seconds() const { return static_cast<double>(Length()) / rate.hz; }

    /// Adds `voice(i)` for the samples i of `seconds` from `at` seconds on, in order of i.
    template <class Voice>
    void Mix(double at, double seconds, Voice&& voice) {
        long n = Length();
        long start = rate.Samples(at);
        long count = rate.Samples(seconds);
        if (circular) {
            assert(count <= n && "a sound longer than its loop");
            start = ((start % n) + n) % n;
        } else {
            if (start < 0) return;
            count = std::min(count, n - start);
        }
        long first = std::min(count, n - start);
        for (long i = 0; i < first; ++i) samples[start + i] += voice(i);
        for (long i = first; i < count; ++i) samples[i - first] += voice(i);
    }
    /// Adds `sound` times `gain` from `at` seconds on.
    void Stamp(double at, const std::vector<float>& sound, float gain) {
        Mix(at, static_cast<double>(sound.size()) / rate.hz, [&](long i) { return gain * sound[i]; });
    }
    /// The samples up to the last one that is not silent.
    std::vector<float> Trimmed() const;
    /// Adds `other` (of the same length) times `gain`.
    void Add(const Track& other, float gain);
    /// Runs `filter(sample)` over the buffer; a loop runs it twice round so the end feeds the start.
    template <class Step>
    void Filter(Step&& filter) {
        if (circular)
            for (float s : samples) filter(s);
        for (float& s : samples) s = filter(s);
    }
    /// Feedback echo, repeats `delay` seconds apart.
    void Echo(double delay, float feedback, float wet);
    /// Fades the last `seconds` down to silence, so a sound cut short does not click.
    void FadeOut(double seconds);
    /// Scales so that the loudest sample is `peak`.
    void Normalize(float peak);
};

}  // namespace engine::synth

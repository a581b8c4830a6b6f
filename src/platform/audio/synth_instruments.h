#pragma once
// The synthesiser's instruments: each adds one struck note (or drum hit) to a track.
// Internal to the module.

#include "platform/audio/synth_dsp.h"

namespace engine::synth {

/// One note: when it starts (seconds into the track), how long the key is held (seconds),
/// its pitch (Hz) and loudness (0..1).
struct Strike {
    double at = 0;
    float hold = 0.25f;
    float hz = 440;
    float velocity = 1;
};

/// Linear rise over `attack`, fall to 1/e every `decay` seconds while held and every `release`
/// seconds after.
struct Envelope {
    float attack = 0.005f;
    float decay = 1.0f;
    float release = 0.1f;
    /// Seconds until the note has faded out after a hold of `hold` seconds.
    float Length(float hold) const { return hold + 6 * release; }
};

class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& envelope, float hold, Rate rate)
        : rise_(1.0f / std::fmax(1.0f, envelope.attack * rate.hz)),
          decay_(rate.Decay(envelope.decay)),
          release_(rate.Decay(envelope.release)),
          holdSamples_(rate.Samples(hold)) {}
    float Next() {
        float value = (ramp_ < 1 ? ramp_ : 1) * level_;
        ramp_ += rise_;
        level_ *= sample_++ < holdSamples_ ? decay_ : release_;
        return value;
    }

private:
    float rise_, decay_, release_;
    long holdSamples_;
    long sample_ = 0;
    float ramp_ = 0;
    float level_ = 1;
};

void ElectricPiano(Track& track, const Strike& note);
void Bass(Track& track, const Strike& note);
void Mallet(Track& track, const Strike& note);
void Pad(Track& track, const Strike& note);
/// Plucked string; `rng` seeds the string's initial motion.
void Pluck(Track& track, const Strike& note, Rng& rng);
/// Struck metal: bright, inharmonic, long ring.
void Bell(Track& track, const Strike& note);
/// Struck glass: pure with a short sparkle.
void Glass(Track& track, const Strike& note);
void Kick(Track& track, double at, float velocity);
void Snap(Track& track, double at, float velocity, Rng& rng);
void Shaker(Track& track, double at, float velocity, Rng& rng);

}  // namespace engine::synth

/*
 * Renders notes and drum hits sample by sample through functions handed to Track::Mix. Pitched
 * instruments other than Pluck go through Play, which runs the envelope and main phase while they
 * supply the tone. Pluck takes its pitch from a delay line's length, and the drums set their own
 * envelopes and durations. Filters, phases and falling levels are locals, so notes share no
 * running state but the caller's Rng.
 */
#include "platform/audio/synth_instruments.h"

namespace engine::synth {
namespace {

// A modulation in radians as a phase offset.
Cycle Radians(float radians) { return ToCycle(radians / kTwoPi); }

// Envelope applied to `tone(phase)`; phase advances at the note's pitch.
template <class Tone>
void Play(Track& track, const Strike& note, const Envelope& shape, Tone&& tone) {
    EnvelopeRun envelope(shape, note.hold, track.rate);
    Phase phase(track.rate);
    float gain = note.velocity;
    // The lambda refers to locals here and in the instrument, so Mix must finish with it before
    // returning. Six release times after the hold, the level is about 0.25% of what it was at key
    // release.
    track.Mix(note.at, shape.Length(note.hold),
              [&](long) { return gain * envelope.Next() * tone(phase.Step(note.hz)); });
}

}  // namespace

void ElectricPiano(Track& track, const Strike& note) {
    const Wavetable& sine = SineTable();
    // Velocity drives brightness as well as gain: at 1 the modulation starts at 0.2 + 1.1 = 1.3
    // radians and sinks towards 0.2.
    float index = 1.1f * note.velocity;
    float indexFall = track.rate.Decay(0.45f);
    Play(track, note, {.attack = 0.004f, .decay = 1.6f, .release = 0.35f}, [&](Cycle p) {
        Cycle modulation = Radians((0.2f + index) * sine.At(p));
        index *= indexFall;
        return sine.At(p + modulation);
    });
}

void Bass(Track& track, const Strike& note) {
    static const Wavetable& round = *new Wavetable{1.0f, 0.35f, 0.12f};  // never destroyed, as SineTable
    OnePole soften(900, track.rate);
    Play(track, note, {.attack = 0.006f, .decay = 0.7f, .release = 0.09f},
         [&](Cycle p) { return soften.Low(round.At(p)); });
}

void Mallet(Track& track, const Strike& note) {
    const Wavetable& sine = SineTable();
    float overtone = 0.3f;
    float overtoneFall = track.rate.Decay(0.05f);
    Play(track, note, {.attack = 0.002f, .decay = 0.45f, .release = 0.12f}, [&](Cycle p) {
        // Four times the same phase puts the overtone two octaves up, locked to the fundamental,
        // so it needs no Phase of its own.
        float s = sine.At(p) + overtone * sine.At(4 * p);
        overtone *= overtoneFall;
        return s;
    });
}

void Pad(Track& track, const Strike& note) {
    static const Wavetable& warm = *new Wavetable{1.0f, 0.45f, 0.2f, 0.08f, 0.03f};  // never destroyed, as SineTable
    Phase detuned(track.rate);
    // At 440 Hz the second voice runs at 441.76 Hz, so the two beat 1.76 times a second.
    float detunedHz = note.hz * 1.004f;
    Play(track, note, {.attack = 0.35f, .decay = 4.0f, .release = 0.5f},
         [&](Cycle p) { return 0.5f * (warm.At(p) + warm.At(detuned.Step(detunedHz))); });
}

// The string's round trip is the note's period: whole samples in the line, half a sample in
// the averaging that damps it, and the fraction left in an all-pass filter, so it is in tune.
void Pluck(Track& track, const Strike& note, Rng& rng) {
    double period = track.rate.hz / note.hz;
    // Taking off 0.6, not 0.5, keeps the fraction between 0.1 and 1.1 above the two-sample floor,
    // so the all-pass coefficient stays clear of 1, where the filter would ring. At 44100 Hz, a
    // 440 Hz note has period 100.23, length 99, fraction 0.73 and coefficient 0.16.
    long length = std::max(2L, static_cast<long>(period - 0.6));
    float fraction = static_cast<float>(period - 0.5 - length);
    float allPass = (1 - fraction) / (1 + fraction);
    std::vector<float> line(static_cast<std::size_t>(length));
    float smooth = 0;
    for (float& s : line) s = smooth = 0.5f * (smooth + rng.Bipolar());
    // The long decay leaves the fading to the string, which loses at least 0.6% per round trip (2
    // * 0.497 = 0.994), so higher notes die sooner.
    Envelope shape{.attack = 0.001f, .decay = 30.0f, .release = 0.08f};
    EnvelopeRun envelope(shape, note.hold, track.rate);
    long at = 0;
    float previous = 0, passIn = 0, passOut = 0;
    track.Mix(note.at, shape.Length(note.hold), [&](long) {
        float out = line[at];
        float damped = 0.497f * (out + previous);
        previous = out;
        passOut = allPass * (damped - passOut) + passIn;
        passIn = damped;
        line[at] = passOut;
        at = at + 1 == length ? 0 : at + 1;
        return note.velocity * envelope.Next() * out;
    });
}

void Bell(Track& track, const Strike& note) {
    const Wavetable& sine = SineTable();
    float index = 2.5f * note.velocity;
    float indexFall = track.rate.Decay(0.25f);
    Phase modulator(track.rate);
    Play(track, note, {.attack = 0.002f, .decay = 0.6f, .release = 0.3f}, [&](Cycle p) {
        // The 3.5 ratio puts the first sidebands of a 440 Hz note at 1100 and 1980 Hz, off its
        // harmonics.
        Cycle modulation = Radians(index * sine.At(modulator.Step(3.5f * note.hz)));
        index *= indexFall;
        return sine.At(p + modulation);
    });
}

void Glass(Track& track, const Strike& note) {
    const Wavetable& sine = SineTable();
    float second = 0.35f, third = 0.15f;
    float secondFall = track.rate.Decay(0.15f), thirdFall = track.rate.Decay(0.06f);
    Phase secondPhase(track.rate), thirdPhase(track.rate);
    Play(track, note, {.attack = 0.002f, .decay = 0.5f, .release = 0.2f}, [&](Cycle p) {
        float s = sine.At(p) + second * sine.At(secondPhase.Step(2.76f * note.hz)) +
                  third * sine.At(thirdPhase.Step(5.4f * note.hz));
        second *= secondFall;
        third *= thirdFall;
        return s;
    });
}

void Kick(Track& track, double at, float velocity) {
    const Wavetable& sine = SineTable();
    Phase phase(track.rate);
    float sweep = 100, sweepFall = track.rate.Decay(0.035f);
    // The one-second hold outlasts the 0.4 seconds mixed, so the release never starts; Snap and
    // Shaker do the same.
    EnvelopeRun envelope({.attack = 0.001f, .decay = 0.16f}, 1.0f, track.rate);
    track.Mix(at, 0.4, [&](long) {
        float hz = 48 + sweep;
        sweep *= sweepFall;
        return velocity * envelope.Next() * sine.At(phase.Step(hz));
    });
}

void Snap(Track& track, double at, float velocity, Rng& rng) {
    StateVariable body(track.rate);
    body.Tune(1800);
    EnvelopeRun envelope({.attack = 0.001f, .decay = 0.05f}, 1.0f, track.rate);
    track.Mix(at, 0.25, [&](long) {
        return velocity * envelope.Next() * body.Band(rng.Bipolar(), 0.6f);
    });
}

void Shaker(Track& track, double at, float velocity, Rng& rng) {
    OnePole low(4000, track.rate);
    EnvelopeRun envelope({.attack = 0.004f, .decay = 0.025f}, 1.0f, track.rate);
    track.Mix(at, 0.12, [&](long) {
        // Drawn once, because subtracting the low-passed part leaves the highs only if both terms
        // use the same sample.
        float noise = rng.Bipolar();
        return velocity * envelope.Next() * (noise - low.Low(noise));
    });
}

}  // namespace engine::synth

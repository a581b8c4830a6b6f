/*
 * Makes sound effects by mixing oscillators, filtered noise or instrument notes into a Track,
 * which Finish then fades, scales and wraps as a named clip. The noise generators, phases and
 * filters used here are local to each call and start from fixed seeds or zero, so the order in
 * which clips are made does not change them. AddGameClips puts the generators behind futures and
 * registers them by name; GameClips does this once for the process.
 */
#include "platform/audio/synth.h"

#include <cmath>
#include <future>
#include <vector>

#include "platform/audio/synth_instruments.h"
#include "platform/core/async.h"

namespace engine::Synth {
namespace {

using namespace engine::synth;

// Moves the samples out, so `track` is spent afterwards. A loop gets no fade because that would
// leave a dip at its seam. Normalizing comes after the fade so that the peak is measured on the
// samples that are kept.
ClipPtr Finish(std::string name, Track& track, float peak) {
    if (!track.circular) track.FadeOut(0.005);
    track.Normalize(peak);
    return std::make_shared<AudioClip>(std::move(name), std::move(track.samples),
                                             track.rate.hz);
}

std::string WhooshName(int variant) { return variant == 0 ? "whoosh" : "whoosh" + std::to_string(variant + 1); }

// Rises as (u/peakAt)^2-ish and falls smoothly; 0 at both ends, 1 at `peakAt` (0..1).
float Swell(float u, float peakAt) {
    // The exponent is chosen so that peakAt maps to 0.5, where the sine peaks. For peakAt 0.25 it
    // is 0.5, and u = 0.25 becomes 0.5, giving 1.
    float warped = std::pow(u, std::log(0.5f) / std::log(peakAt));
    float s = std::sin(std::numbers::pi_v<float> * warped);
    return s * s;
}

}  // namespace

ClipPtr Whoosh(int variant) {
    // Each variant gets its own seed. The settings below and the noise come from this one
    // sequence, so adding, removing or reordering draws changes the sound.
    Rng rng(0x5157u + static_cast<std::uint32_t>(variant) * 7919u);
    float seconds = 0.32f + 0.14f * rng.Uniform();
    float topHz = 1300 + 900 * rng.Uniform();
    float peakAt = 0.3f + 0.2f * rng.Uniform();
    float airiness = 0.5f + 0.4f * rng.Uniform();
    Track track(kEffectRate, seconds, false);
    StateVariable band(track.rate);
    OnePole body(500, track.rate);
    long n = track.Length();
    track.Mix(0, seconds, [&](long i) {
        float u = static_cast<float>(i) / n;
        float shape = Swell(u, peakAt);
        float noise = rng.Bipolar();
        // The band's centre follows the loudness, from 250 Hz at the silent ends to topHz at the
        // peak.
        band.Tune(250 + (topHz - 250) * shape);
        // The same noise sample feeds both filters, and airiness crossfades between the moving
        // band and the duller low-pass.
        return shape * (airiness * band.Band(noise, 0.9f) + (1 - airiness) * body.Low(noise));
    });
    return Finish(WhooshName(variant), track, 0.7f);
}

ClipPtr Pop() {
    const Wavetable& sine = SineTable();
    Track track(kEffectRate, 0.14, false);
    Phase phase(track.rate);
    float rise = 1, riseFall = track.rate.Decay(0.018f);
    EnvelopeRun envelope({.attack = 0.001f, .decay = 0.035f}, 1.0f, track.rate);
    track.Mix(0, track.Seconds(), [&](long) {
        // Pitch climbs from 350 Hz towards 1150 Hz as `rise` decays from 1. After 18 ms `rise` is
        // about 0.37, which gives roughly 856 Hz.
        float hz = 1150 - 800 * rise;
        rise *= riseFall;
        Cycle p = phase.Step(hz);
        // Doubling the phase wraps as unsigned arithmetic does, giving an exact octave without a
        // second accumulator.
        return envelope.Next() * (sine.At(p) + 0.2f * sine.At(2 * p));
    });
    return Finish("pop", track, 0.8f);
}

ClipPtr Tick() {
    const Wavetable& sine = SineTable();
    Track track(kEffectRate, 0.09, false);
    Phase phase(track.rate), upper(track.rate);
    float partial = 0.6f, partialFall = track.rate.Decay(0.008f);
    EnvelopeRun envelope({.attack = 0.0005f, .decay = 0.022f}, 1.0f, track.rate);
    track.Mix(0, track.Seconds(), [&](long) {
        // The upper partial needs its own phase: 2.63 is not a whole number, so scaling the first
        // phase would jump at each wrap.
        float s = sine.At(phase.Step(1250)) + partial * sine.At(upper.Step(2.63f * 1250));
        partial *= partialFall;
        return envelope.Next() * s;
    });
    return Finish("tick", track, 0.6f);
}

ClipPtr GoChime() {
    Track track(kEffectRate, 1.3, false);
    const float notes[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    // Strikes are 35 ms apart, the last at 105 ms, so the notes ring together as a rolled chord.
    for (int i = 0; i < 4; ++i)
        Bell(track, {.at = 0.035 * i, .hold = 0.6f, .hz = MidiToHz(notes[i]), .velocity = 0.8f});
    Mallet(track, {.at = 0, .hold = 0.3f, .hz = MidiToHz(72), .velocity = 0.9f});
    return Finish("go", track, 0.8f);
}

ClipPtr StarChime(float pitch, std::string name) {
    Track track(kEffectRate, 1.1, false);
    float hz = MidiToHz(84) * pitch;
    Glass(track, {.at = 0, .hold = 0.45f, .hz = hz, .velocity = 1});
    // Quieter notes a fifth and an octave above follow at 60 ms and 120 ms.
    Glass(track, {.at = 0.06, .hold = 0.35f, .hz = hz * 1.5f, .velocity = 0.45f});
    Glass(track, {.at = 0.12, .hold = 0.3f, .hz = hz * 2, .velocity = 0.25f});
    return Finish(std::move(name), track, 0.7f);
}

ClipPtr FinishFanfare() {
    Track track(kEffectRate, 2.2, false);
    const float run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        double at = 0.09 * i;
        Mallet(track, {.at = at, .hold = 0.2f, .hz = MidiToHz(run[i]), .velocity = 0.8f});
        ElectricPiano(track, {.at = at, .hold = 0.15f, .hz = MidiToHz(run[i] - 12), .velocity = 0.4f});
    }
    // The run's notes start at 0, 0.09, 0.18 and 0.27 s, so the chord at 0.36 s falls on the next
    // step of the same rhythm.
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f}) {
        ElectricPiano(track, {.at = 0.36, .hold = 1.1f, .hz = MidiToHz(note), .velocity = 0.6f});
        Pad(track, {.at = 0.36, .hold = 0.9f, .hz = MidiToHz(note), .velocity = 0.35f});
    }
    Bass(track, {.at = 0.36, .hold = 1.0f, .hz = MidiToHz(48), .velocity = 0.8f});
    Glass(track, {.at = 0.4, .hold = 0.5f, .hz = MidiToHz(100), .velocity = 0.3f});
    return Finish("finish", track, 0.8f);
}

ClipPtr CoinShower() {
    Track track(kEffectRate, 0.9, false);
    const float notes[] = {88, 93, 91, 96, 95, 100};  // a bright scatter around E6 to E7
    // Velocity drops from 0.9 to 0.5 over the six notes.
    for (int i = 0; i < 6; ++i)
        Glass(track, {.at = 0.055 * i, .hold = 0.12f, .hz = MidiToHz(notes[i]), .velocity = 0.9f - 0.08f * i});
    Mallet(track, {.at = 0, .hold = 0.1f, .hz = MidiToHz(76), .velocity = 0.6f});
    return Finish("coins", track, 0.7f);
}

ClipPtr PutOn() {
    Track track(kEffectRate, 0.5, false);
    Mallet(track, {.at = 0, .hold = 0.08f, .hz = MidiToHz(79), .velocity = 0.8f});
    Mallet(track, {.at = 0.07, .hold = 0.12f, .hz = MidiToHz(86), .velocity = 0.9f});
    return Finish("wear", track, 0.7f);
}

ClipPtr Refusal() {
    Track track(kEffectRate, 0.45, false);
    Mallet(track, {.at = 0, .hold = 0.08f, .hz = MidiToHz(55), .velocity = 0.9f});
    Mallet(track, {.at = 0.12, .hold = 0.12f, .hz = MidiToHz(50), .velocity = 0.8f});
    return Finish("denied", track, 0.6f);
}

ClipPtr UiClick() {
    const Wavetable& sine = SineTable();
    Rng rng(0xC11Cu);
    Track track(kEffectRate, 0.04, false);
    Phase phase(track.rate);
    EnvelopeRun envelope({.attack = 0.0003f, .decay = 0.006f}, 1.0f, track.rate);
    // The noise fades with a 1 ms time constant, far faster than the tone, so it colours just the
    // onset.
    float noise = 0.3f, noiseFall = track.rate.Decay(0.001f);
    track.Mix(0, track.Seconds(), [&](long) {
        Cycle p = phase.Step(1600);
        float s = sine.At(p) + 0.25f * sine.At(2 * p) + noise * rng.Bipolar();
        noise *= noiseFall;
        return envelope.Next() * s;
    });
    return Finish("click", track, 0.5f);
}

ClipPtr Suction() {
    const Wavetable& sine = SineTable();
    Rng rng(0x5AC7u);
    Track track(kEffectRate, 2.0, true);
    long n = track.Length();
    // Noise is drawn in advance because Filter goes round a loop twice. Both rounds must see the
    // same values for the filter state at the end to lead into the start.
    std::vector<float> noise(static_cast<std::size_t>(n));
    for (float& s : noise) s = rng.Bipolar();
    StateVariable air(track.rate);
    OnePole rumble(180, track.rate);
    // Whole cycles of every modulation fit the loop, so it repeats without a seam.
    long i = 0;
    track.Filter([&](float) {
        // Counts on across both rounds, and the modulo brings the second back to the first sample.
        long k = i++ % n;
        // `u` makes one cycle per loop, so whole multiples of it meet at the seam. Over two
        // seconds, 220 * u is a 110 Hz hum and 3 * u a 1.5 Hz sweep.
        Cycle u = static_cast<Cycle>(static_cast<double>(k) / n * kCycle);
        air.Tune(650 + 180 * sine.At(3 * u));
        float swell = 0.85f + 0.15f * sine.At(2 * u + ToCycle(0.25f));
        float hum = 0.25f * sine.At(220 * u) + 0.08f * sine.At(440 * u);
        return swell * (air.Band(noise[k], 1.2f) + 0.6f * rumble.Low(noise[k]) + 0.2f * hum);
    });
    return Finish("suction", track, 0.5f);
}

void AddGameClips(AudioClipRegistry& registry) {
    // Every clip is named at once and waited for only when its sound is first read. The menu's
    // music plays from the first frame and is made on a thread of its own at once; the others are
    // made one after another in the background, or by whoever reads one before its turn.
    using Made = std::shared_ptr<const AudioClip>;
    std::vector<std::shared_future<Made>> inTurn;
    const auto add = [&](std::string name, std::shared_future<Made> made) {
        registry.Add(std::make_shared<AudioClip>(std::move(name), std::move(made)));
    };
    const auto later = [&](std::string name, auto generator) {
        // The queue and the registry hold copies of one shared future, so the clip is made once
        // whichever asks first.
        inTurn.push_back(OnFirstAsk([generator]() -> Made { return generator(); }));
        add(std::move(name), inTurn.back());
    };
    add("music_menu", Async([]() -> Made { return MenuMusic(); }).share());
    later("music_game", GameplayMusic);
    for (int variant = 0; variant < 4; ++variant)
        later(WhooshName(variant), [variant] { return Whoosh(variant); });
    later("pop", Pop);
    later("tick", Tick);
    later("go", GoChime);
    later("star", [] { return StarChime(1.0f, "star"); });
    // Four semitones up, a factor of about 1.26; star3 is seven up, about 1.5.
    later("star2", [] { return StarChime(std::exp2(4 / 12.0f), "star2"); });
    later("star3", [] { return StarChime(std::exp2(7 / 12.0f), "star3"); });
    later("finish", FinishFanfare);
    later("click", UiClick);
    later("coins", CoinShower);
    later("wear", PutOn);
    later("denied", Refusal);
    later("suction", Suction);
    // Queue order is the making order, and the list is moved away, so this must follow the last
    // `later` call.
    AskInTurnInBackground(std::move(inTurn));
}

AudioClipRegistry& GameClips() {
    // Initialisation of a local static runs once, even when several threads call this together.
    static AudioClipRegistry* clips = [] {
        auto* registry = new AudioClipRegistry;  // never freed: clips may be used until exit
        AddGameClips(*registry);
        return registry;
    }();
    return *clips;
}

}  // namespace engine::Synth

// The two music loops, written out note by note. Every part is rendered into its own looping
// track (notes ringing past the end wrap to the start), brought to a set loudness and mixed.

#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <span>
#include <tuple>

#include "platform/audio/synth.h"
#include "platform/audio/synth_instruments.h"
#include "platform/core/async.h"

namespace engine::Synth {
namespace {

using namespace engine::synth;

struct Note {
    float beat;  ///< from the start of the loop
    float midi;
    float beats;
    float velocity = 0.8f;
};

struct Song {
    float bpm;
    int bars;
    double Seconds(float beat) const { return beat * 60.0 / bpm; }
    Track NewTrack() const { return Track(kMusicRate, Seconds(bars * 4.0f), true); }
};

// A player's looseness: a few milliseconds early or late, a little softer or harder.
struct Feel {
    Rng rng;
    float Timing() { return 0.006f * rng.Bipolar(); }
    float Velocity(float v) { return v * (0.92f + 0.08f * rng.Uniform()); }
};

float Rms(const Track& track) {
    std::array<double, 4> sums{};  // four running sums keep the adds from waiting on each other
    long n = track.Length();
    for (long i = 0; i + 3 < n; i += 4)
        for (int k = 0; k < 4; ++k) sums[k] += static_cast<double>(track.samples[i + k]) * track.samples[i + k];
    return static_cast<float>(std::sqrt((sums[0] + sums[1] + sums[2] + sums[3]) / n));
}

// Every part is brought to its own loudness before mixing, so the balance does not depend on
// how loud an instrument happens to render.
Track AtLoudness(Track part, float rms) {
    float measured = Rms(part);
    if (measured == 0) return part;
    float gain = rms / measured;
    for (float& s : part.samples) s *= gain;
    return part;
}

// Renders the parts side by side, one thread each where there are threads, and sums them.
Track MixParts(const Song& song, std::initializer_list<std::function<Track()>> parts) {
    std::vector<std::future<Track>> rendered;
    for (const auto& part : parts) rendered.push_back(Async(part));
    Track mix = song.NewTrack();
    for (auto& part : rendered) mix.Add(part.get(), 1);
    return mix;
}

// Longest ring of any instrument after its key is released, in seconds.
constexpr double kLongestTail = 3.5;

// Each distinct note is rendered once and laid down wherever it recurs, as a player's sampler
// would; the player's looseness (from `seed`) moves it in time and makes it louder or softer.
template <class Instrument>
Track PlayPart(const Song& song, std::span<const Note> notes, std::uint32_t seed,
               Instrument&& instrument) {
    Feel feel{Rng(seed)};
    Track track = song.NewTrack();
    std::map<std::tuple<float, float, float>, std::vector<float>> sounds;
    Track scratch(track.rate, 0, false);
    for (const Note& n : notes) {
        auto [sound, fresh] = sounds.try_emplace({n.midi, n.beats, n.velocity});
        float hold = static_cast<float>(song.Seconds(n.beats));
        if (fresh) {
            scratch.samples.assign(static_cast<std::size_t>(track.rate.Samples(hold + kLongestTail)), 0.0f);
            instrument(scratch, Strike{.hold = hold, .hz = MidiToHz(n.midi), .velocity = n.velocity});
            sound->second = scratch.Trimmed();
        }
        track.Stamp(song.Seconds(n.beat) + feel.Timing(), sound->second,
                    feel.Velocity(n.velocity) / n.velocity);
    }
    return track;
}

ClipPtr Master(std::string name, Track mix) {
    OnePole soften(9000, mix.rate);
    mix.Filter([&](float s) { return soften.Low(s); });
    mix.Normalize(0.8f);
    return std::make_shared<AudioClip>(std::move(name), std::move(mix.samples), mix.rate.hz);
}

// Menu: F major, 84 beats per minute, electric piano chords, round bass, mallet melody.
constexpr Song kMenu{84, 8};

struct MenuBar {
    std::array<float, 4> keys;
    float bass;
};
constexpr std::array<MenuBar, 8> kMenuBars{{
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{53, 57, 60, 62}, 38},  // Dm7
    {{53, 57, 58, 62}, 46},  // Bbmaj7
    {{53, 55, 58, 60}, 48},  // C7sus4
    {{53, 57, 60, 64}, 41},  // Fmaj7
    {{55, 57, 60, 64}, 45},  // Am7
    {{53, 57, 58, 62}, 46},  // Bbmaj7
    {{53, 55, 58, 60}, 48},  // C7sus4, resolving to C7 on its second strike
}};
constexpr std::array<float, 4> kMenuTurnaround{52, 55, 58, 60};  // C7

constexpr Note kMenuMelody[] = {
    {0, 72, 1},     {1, 69, 0.5f},   {1.5f, 72, 0.5f}, {2, 77, 1.5f},  {3.5f, 76, 0.5f},
    {4, 74, 1.5f},  {5.5f, 72, 0.5f}, {6, 69, 2},
    {8, 74, 1},     {9, 77, 1},      {10, 81, 1},     {11, 79, 1},
    {12, 79, 1.5f}, {13.5f, 77, 0.5f}, {14, 74, 1},   {15, 72, 1},
    {16, 69, 1},    {17, 72, 0.5f},  {17.5f, 74, 0.5f}, {18, 72, 1},  {19, 69, 0.5f},
    {19.5f, 67, 0.5f},
    {20, 76, 1.5f}, {21.5f, 74, 0.5f}, {22, 72, 1},   {23, 76, 1},
    {24, 77, 1},    {25, 74, 1},     {26, 70, 1},     {27, 72, 1},
    {28, 72, 2.5f}, {31, 69, 0.5f, 0.6f}, {31.5f, 70, 0.5f, 0.7f},
};

std::vector<Note> MenuKeys() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kMenu.bars; ++bar) {
        const auto& second = bar == 7 ? kMenuTurnaround : kMenuBars[bar].keys;
        for (int k = 0; k < 4; ++k) {
            float strum = 0.03f * k;  // beats
            notes.push_back({bar * 4.0f + strum, kMenuBars[bar].keys[k], 2.4f, 0.6f});
            notes.push_back({bar * 4.0f + 2.5f + strum, second[k], 1.4f, 0.45f});
        }
    }
    return notes;
}

std::vector<Note> MenuBass() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kMenu.bars; ++bar) {
        float root = kMenuBars[bar].bass;
        float b = bar * 4.0f;
        notes.push_back({b, root, 2.3f, 0.9f});
        notes.push_back({b + 2.5f, root + 7, 0.45f, 0.6f});
        notes.push_back({b + 3, root, 0.9f, 0.75f});
    }
    return notes;
}

Track MenuDrums(const Song& song) {
    Rng rng(0xD7u);
    Track kick = song.NewTrack(), snap = song.NewTrack(), shaker = song.NewTrack();
    for (int bar = 0; bar < song.bars; ++bar) {
        float b = bar * 4.0f;
        Kick(kick, song.Seconds(b), 0.9f);
        Kick(kick, song.Seconds(b + 2.5f), 0.6f);
        Snap(snap, song.Seconds(b + 1), 0.7f, rng);
        Snap(snap, song.Seconds(b + 3), 0.7f, rng);
        for (int e = 0; e < 8; ++e) Shaker(shaker, song.Seconds(b + 0.5f * e), e % 2 ? 0.8f : 0.4f, rng);
    }
    Track drums = AtLoudness(std::move(kick), 0.06f);
    drums.Add(AtLoudness(std::move(snap), 0.018f), 1);
    drums.Add(AtLoudness(std::move(shaker), 0.012f), 1);
    return drums;
}

// Gameplay: C major, 108 beats per minute, pad, plucked arpeggios, bouncing bass, drums, melody.
constexpr Song kGame{108, 16};

struct GameChord {
    std::array<float, 3> pad;
    std::array<float, 4> arpeggio;
    float bass;
};
constexpr GameChord kC{{55, 60, 64}, {60, 64, 67, 72}, 48};
constexpr GameChord kG{{55, 59, 62}, {59, 62, 67, 71}, 43};
constexpr GameChord kAm{{57, 60, 64}, {57, 60, 64, 69}, 45};
constexpr GameChord kF{{57, 60, 65}, {57, 60, 65, 69}, 41};
constexpr GameChord kDm{{57, 62, 65}, {62, 65, 69, 74}, 38};
constexpr std::array<const GameChord*, 16> kGameBars{&kC,  &kG, &kAm, &kF, &kC,  &kG, &kF,  &kG,
                                                     &kAm, &kF, &kC,  &kG, &kAm, &kF, &kDm, &kG};

constexpr Note kGameMelody[] = {
    // first half: the tune
    {0, 67, 0.5f}, {0.5f, 72, 0.5f}, {1, 76, 1}, {2, 74, 0.5f}, {2.5f, 72, 0.5f}, {3, 74, 1},
    {4, 71, 1}, {5, 67, 1}, {6, 74, 1.5f}, {7.5f, 76, 0.5f},
    {8, 72, 1}, {9, 76, 0.5f}, {9.5f, 81, 1.5f}, {11, 79, 1},
    {12, 77, 1.5f}, {13.5f, 76, 0.5f}, {14, 72, 1}, {15, 69, 1},
    {16, 67, 0.5f}, {16.5f, 72, 0.5f}, {17, 76, 1}, {18, 79, 0.5f}, {18.5f, 76, 0.5f}, {19, 79, 1},
    {20, 74, 1}, {21, 71, 0.5f}, {21.5f, 74, 0.5f}, {22, 79, 2},
    {24, 81, 1}, {25, 79, 0.5f}, {25.5f, 77, 0.5f}, {26, 76, 1}, {27, 74, 1},
    {28, 74, 1.5f}, {29.5f, 76, 0.5f}, {30, 74, 0.5f}, {30.5f, 71, 0.5f}, {31, 67, 1},
    // second half: the answer, a little higher and busier
    {32, 69, 0.5f}, {32.5f, 72, 0.5f}, {33, 76, 0.5f}, {33.5f, 81, 1}, {34.5f, 79, 0.5f}, {35, 76, 1},
    {36, 77, 0.5f}, {36.5f, 76, 0.5f}, {37, 72, 1}, {38, 69, 0.5f}, {38.5f, 72, 0.5f}, {39, 77, 1},
    {40, 76, 1.5f}, {41.5f, 74, 0.5f}, {42, 72, 0.5f}, {42.5f, 74, 0.5f}, {43, 76, 1},
    {44, 74, 2}, {46, 71, 0.5f}, {46.5f, 72, 0.5f}, {47, 74, 1},
    {48, 84, 1}, {49, 83, 0.5f}, {49.5f, 81, 0.5f}, {50, 76, 1.5f}, {51.5f, 81, 0.5f},
    {52, 81, 1}, {53, 79, 0.5f}, {53.5f, 77, 0.5f}, {54, 72, 2},
    {56, 74, 0.5f}, {56.5f, 77, 0.5f}, {57, 81, 1}, {58, 79, 0.5f}, {58.5f, 77, 0.5f},
    {59, 76, 0.5f}, {59.5f, 74, 0.5f},
    {60, 74, 1.5f}, {61.5f, 72, 0.5f}, {62, 71, 1.5f},
};

std::vector<Note> GamePad() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kGame.bars; ++bar)
        for (float note : kGameBars[bar]->pad) notes.push_back({bar * 4.0f, note, 3.6f, 0.5f});
    return notes;
}

std::vector<Note> GameArpeggio() {
    constexpr int kOrder[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    std::vector<Note> notes;
    for (int bar = 4; bar < kGame.bars; ++bar)  // the first four bars leave room for the tune
        for (int e = 0; e < 8; ++e)
            notes.push_back({bar * 4.0f + 0.5f * e, kGameBars[bar]->arpeggio[kOrder[e]], 0.45f,
                             e % 2 ? 0.6f : 0.85f});
    return notes;
}

std::vector<Note> GameBass() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kGame.bars; ++bar) {
        float root = kGameBars[bar]->bass;
        float b = bar * 4.0f;
        notes.push_back({b, root, 0.75f, 0.9f});
        notes.push_back({b + 1.5f, root, 0.45f, 0.6f});
        notes.push_back({b + 2, root, 0.75f, 0.8f});
        notes.push_back({b + 3, root + 12, 0.45f, 0.55f});
        notes.push_back({b + 3.5f, root + 7, 0.45f, 0.5f});
    }
    return notes;
}

Track GameDrums(const Song& song) {
    Rng rng(0xD8u);
    Track kick = song.NewTrack(), snap = song.NewTrack(), shaker = song.NewTrack();
    for (int bar = 0; bar < song.bars; ++bar) {
        float b = bar * 4.0f;
        Kick(kick, song.Seconds(b), 1.0f);
        Kick(kick, song.Seconds(b + 2), 0.85f);
        if (bar % 4 == 3) Kick(kick, song.Seconds(b + 3.5f), 0.5f);
        Snap(snap, song.Seconds(b + 1), 0.8f, rng);
        if (bar == song.bars - 1) {  // a little roll back into the top
            for (int s = 0; s < 4; ++s) Snap(snap, song.Seconds(b + 3 + 0.25f * s), 0.4f + 0.12f * s, rng);
        } else {
            Snap(snap, song.Seconds(b + 3), 0.8f, rng);
        }
        for (int e = 0; e < 8; ++e) Shaker(shaker, song.Seconds(b + 0.5f * e), e % 2 ? 0.8f : 0.35f, rng);
    }
    Track drums = AtLoudness(std::move(kick), 0.075f);
    drums.Add(AtLoudness(std::move(snap), 0.025f), 1);
    drums.Add(AtLoudness(std::move(shaker), 0.014f), 1);
    return drums;
}

}  // namespace

ClipPtr MenuMusic() {
    const Song& song = kMenu;
    return Master("music_menu", MixParts(song, {
        [&] { return AtLoudness(PlayPart(song, MenuKeys(), 0x3E4Du, ElectricPiano), 0.10f); },
        [&] { return AtLoudness(PlayPart(song, MenuBass(), 0x3E4Eu, Bass), 0.10f); },
        [&] {
            Track lead = PlayPart(song, kMenuMelody, 0x3E4Fu, Mallet);
            lead.Echo(song.Seconds(0.75f), 0.35f, 0.35f);
            return AtLoudness(std::move(lead), 0.08f);
        },
        [&] { return MenuDrums(song); },
    }));
}

ClipPtr GameplayMusic() {
    const Song& song = kGame;
    return Master("music_game", MixParts(song, {
        [&] { return AtLoudness(PlayPart(song, GamePad(), 0x6A3Eu, Pad), 0.045f); },
        [&] {
            Rng strings(0x9F1Cu);
            auto pluck = [&](Track& t, const Strike& s) { Pluck(t, s, strings); };
            return AtLoudness(PlayPart(song, GameArpeggio(), 0x6A3Fu, pluck), 0.05f);
        },
        [&] { return AtLoudness(PlayPart(song, GameBass(), 0x6A40u, Bass), 0.10f); },
        [&] {
            Track lead = PlayPart(song, kGameMelody, 0x6A41u, Mallet);
            lead.Echo(song.Seconds(0.75f), 0.3f, 0.3f);
            return AtLoudness(std::move(lead), 0.085f);
        },
        [&] { return GameDrums(song); },
    }));
}

}  // namespace engine::Synth

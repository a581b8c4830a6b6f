// What the synthesised clips cost at start-up (all of them together must stay well under 100 ms)
// and what a frame of sound costs.
#include <benchmark/benchmark.h>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace engine {
namespace {

void BM_AllGameClips(benchmark::State& state) {
    for (auto _ : state) {
        AudioClipRegistry clips;
        Synth::AddGameClips(clips);
        for (const std::string& name : clips.Names()) benchmark::DoNotOptimize(clips.Find(name)->Samples().data());
    }
}
BENCHMARK(BM_AllGameClips)->Unit(benchmark::kMillisecond)->UseRealTime();

template <ClipPtr (*Make)()>
void BM_Clip(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Make());
}
BENCHMARK(BM_Clip<Synth::MenuMusic>)->Name("BM_MenuMusic")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Clip<Synth::GameplayMusic>)->Name("BM_GameplayMusic")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Clip<Synth::FinishFanfare>)->Name("BM_FinishFanfare")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip<Synth::Suction>)->Name("BM_Suction")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip<Synth::Pop>)->Name("BM_Pop")->Unit(benchmark::kMicrosecond);

// A busy frame: 16 sources, each with a looping clip and two one-shots, advanced once.
void BM_AdvanceSixteenSources(benchmark::State& state) {
    Log::SetQuiet(true);
    AudioDevice device;
    ClipPtr loop = Synth::Suction(), pop = Synth::Pop();
    std::vector<std::unique_ptr<AudioPlayer>> players;
    for (int i = 0; i < 16; ++i) {
        auto& p = *players.emplace_back(std::make_unique<AudioPlayer>());
        p.clip = loop;
        p.loop = true;
        p.Play();
    }
    int frame = 0;
    for (auto _ : state) {
        for (auto& p : players) {
            if (p->OneShots().size() < 2) p->PlayOneShot(pop, 0.5f);
            p->volume = 0.5f + 0.5f * (frame & 1);
            p->Advance(1 / 60.0f);
        }
        ++frame;
    }
    state.counters["voices"] = device.VoicesInUse();
    state.counters["sound"] = device.HasSound();
}
BENCHMARK(BM_AdvanceSixteenSources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();

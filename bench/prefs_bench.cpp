// Preference store costs: a set and a get in memory, and a flush of eight changed keys to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace {
namespace fs = std::filesystem;
using engine::PreferenceStore;

void BM_SetInt(benchmark::State& state) {
    auto store = PreferenceStore::InMemory();
    int value = 0;
    // The value rises each time, so every set is a real change rather than a repeat of what is
    // stored.
    for (auto _ : state) store->SetInt("player.coins", ++value);
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    auto store = PreferenceStore::InMemory();
    // The 40 other keys make the lookup search a filled store of 41 entries.
    for (int i = 0; i < 40; ++i) store->SetInt("key" + std::to_string(i), i);
    store->SetInt("player.coins", 7);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("player.coins"));
}
BENCHMARK(BM_GetInt);

void BM_FlushEightChangedKeys(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    // The process id keeps concurrent runs in separate folders.
    const fs::path dir = fs::temp_directory_path() / ("gw_prefs_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        // The enclosing block ends the store's life before its folder is deleted.
        auto store = PreferenceStore::OpenIn(dir);
        for (int i = 0; i < 40; ++i) store->SetInt("key" + std::to_string(i), i);
        int generation = 0;
        for (auto _ : state) {
            ++generation;
            // A new generation gives the eight keys new values while the other 32 stay as they
            // are. The first iteration differs: its flush also covers the initial fill, and key1
            // already holds 1.
            for (int k = 0; k < 8; ++k) store->SetInt("key" + std::to_string(k), generation);
            if (!store->Flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FlushEightChangedKeys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();

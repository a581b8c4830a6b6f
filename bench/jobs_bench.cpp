// What sharing a range over the job system's workers costs: the round trip of a range whose
// pieces do almost nothing (waking the workers and waiting for them), and a range of real work
// the size of a frame's probes, with the workers idle for a frame's time in between as they are
// in play, so that the wake from sleep is part of the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/jobs/jobs.h"

using namespace engine;

namespace {

void BM_EmptyRangeRoundTrip(benchmark::State& state) {
    JobSystem jobs;
    jobs.SetWorkers(static_cast<int>(state.range(0)));
    std::vector<int> sink(64);
    for (auto _ : state) {
        jobs.ParallelFor(sink.size(), 1, [&](std::size_t begin, std::size_t, int) { benchmark::DoNotOptimize(sink[begin]); });
    }
    state.SetLabel("workers busy back to back");
}
BENCHMARK(BM_EmptyRangeRoundTrip)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// About 0.45 ms of arithmetic on one thread, split into 600 items like a frame's probes.
void BM_FrameOfWorkAfterAnIdleFrame(benchmark::State& state) {
    JobSystem jobs;
    jobs.SetWorkers(static_cast<int>(state.range(0)));
    std::vector<double> out(600);
    auto work = [&](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i) {
            double x = double(i);
            for (int k = 0; k < 400; ++k) x = std::sqrt(x + k);
            out[i] = x;
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(1)));  // the rest of the frame
        state.ResumeTiming();
        jobs.ParallelFor(out.size(), 30, work);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FrameOfWorkAfterAnIdleFrame)->Args({0, 1000})->Args({4, 1000})->Args({4, 0})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();

// Tween service costs: one frame of 10,000 running transitions (target: at most 1 ms, and no
// heap allocation per frame once they run), and squash chains that end and restart.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace {
using namespace engine;

// Every kind the game uses on transforms, spread over 10,000 objects; long enough never to end.
void StartMixedTransitions(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("o" + std::to_string(i)).transform;
        switch (i % 5) {
            case 0: Tween::LocalPosition(t, {1, 2, 3}, 1e6f, Ease::Smooth); break;
            case 1: Tween::LocalScale(t, {2, 2, 2}, 1e6f, Ease::Back); break;
            case 2: Tween::LocalRotation(t, Euler(0, 90, 0), 1e6f, Ease::Elastic); break;
            case 3: Tween::Turn(t, {0, 360, 0}, 1e6f, Ease::Linear); break;
            case 4: Tween::Position(t, {0, 5, 0}, 1e6f, Ease::Bounce); break;
        }
    }
}

void BM_AdvanceTenThousandTransitions(benchmark::State& state) {
    World world;
    StartMixedTransitions(world, 10000);
    Tweens& tweens = world.Get<Tweens>();
    tweens.Advance(1 / 60.0f);  // warm up
    const std::size_t before = bench::allocations;
    for (auto _ : state) tweens.Advance(1 / 60.0f);
    const double perFrame = static_cast<double>(bench::allocations - before) / static_cast<double>(state.iterations());
    state.counters["running"] = tweens.Count();
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_AdvanceTenThousandTransitions)->Unit(benchmark::kMicrosecond);

// 100 three-step squash chains that restart as they end, far busier than any frame of play:
// the pool is reused, not grown.
void BM_SquashChainsRestarting(benchmark::State& state) {
    World world;
    std::vector<Transform*> heads;
    for (int i = 0; i < 100; ++i) heads.push_back(&world.CreateObject("h" + std::to_string(i)).transform);
    Tweens& tweens = world.Get<Tweens>();
    int frame = 0;
    std::size_t allocated = 0;
    for (auto _ : state) {
        if (frame++ % 18 == 0) {  // every 0.3 s of 60 Hz frames, each head squashes again
            for (Transform* h : heads) {
                Tween::LocalScale(*h, {1.3f, 1.3f, 0.8f}, 0.1f, Ease::Smooth).Join()
                    .LocalScale(*h, {0.8f, 0.8f, 1.2f}, 0.1f, Ease::Smooth).Join()
                    .LocalScale(*h, {1, 1, 1}, 0.1f, Ease::Smooth);
            }
        }
        const std::size_t before = bench::allocations;
        tweens.Advance(1 / 60.0f);
        if (frame > 18) allocated += bench::allocations - before;
    }
    state.counters["allocs_in_advance"] = static_cast<double>(allocated);
}
BENCHMARK(BM_SquashChainsRestarting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

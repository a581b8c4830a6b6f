// Costs of the engine core: a frame over many live objects, and the alive test of a handle.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"

using namespace engine;

namespace {

class Trivial : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_FrameWith10000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("o").AddComponent<Trivial>();
    world.Step(1 / 60.f);  // Start runs once
    for (auto _ : state) world.Step(1 / 60.f);
    state.SetLabel("target: at most 0.3 ms per frame");
}
BENCHMARK(BM_FrameWith10000Objects)->Unit(benchmark::kMicrosecond);

void BM_RefAliveTest(benchmark::State& state) {
    World world;
    std::vector<Ref<SceneObject>> refs;
    for (int i = 0; i < 1024; ++i) refs.emplace_back(&world.CreateObject("o"));
    for (int i = 0; i < 1024; i += 2) world.Destroy(*refs[i]);
    world.Step(0);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(static_cast<bool>(refs[i++ & 1023]));
    }
    state.SetLabel("constant time: one table lookup");
}
BENCHMARK(BM_RefAliveTest);

}  // namespace

BENCHMARK_MAIN();

// A headless frame of the shipped first room while the tree moves: suction and panic queries,
// the tree's step, tweens, physics, the crowd and the (null) renderer's gathering.
#include <benchmark/benchmark.h>

#include "level/game_components.h"
#include "platform/core/log.h"
#include "platform/data/template.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/ui_system.h"

using namespace engine;

namespace {

void BM_MovingTreeFrame(benchmark::State& state) {
    RegisterGameComponents();
    Log::SetQuiet(true);
    World world;
    LoadResult scene = Templates::Load("scenes/main.json");
    if (!scene) {
        state.SkipWithError(scene.errors.front().c_str());
        return;
    }
    InstantiateScene(world, *scene.value);
    world.Run(30, 1 / 60.f);
    (void)ClickButton(world, "StartButton");
    world.Run(120, 1 / 60.f);  // the gameplay camera has blended in, the tree is on its way
    Input& input = world.Get<Input>();
    input.FingerDown(0, {270, 700});
    float x = 270, dx = 6;
    for (auto _ : state) {
        if (x > 420 || x < 120) dx = -dx;
        x += dx;
        input.FingerMove(0, {x, 700});
        world.Step(1 / 60.f);
    }
    state.SetLabel("target: median under 0.5 ms");
}
BENCHMARK(BM_MovingTreeFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

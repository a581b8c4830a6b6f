// Each shipped room played headless by the autoplay bot, from the moment the tree sets off:
// the play frame's median and p95 (target: at most 0.15 ms median in every room), the heap
// allocations a frame makes (target: none in steady play), also apart for the frames in which
// the tree swallows something and the others, and the draw calls a frame plans (target: at
// most 40). GW_ALLOC_TRACE=1 writes the call stack of each measured allocation to stderr
// (see allocation_counter.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "level/auto_player.h"
#include "level/game_components.h"
#include "level/game_manager.h"
#include "level/main_scene.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/template.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/renderer.h"
#include "tree/tree_controller.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmupFrames = 60;  // the tree is up to speed and the first props tumble
constexpr int kMeasuredFrames = 600;

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(share * static_cast<double>(values.size() - 1)))];
}

void BM_PlayRoom(benchmark::State& state, int level) {
    Log::SetQuiet(true);
    World world;
    Preferences(world).SetInt("lvl", level);
    world.random().Seed(7);
    Renderer& renderer = world.Get<Renderer>();
    renderer.SetScreenSize(540, 960);
    LoadResult scene = Templates::Load("scenes/main.json");
    if (!scene) {
        state.SkipWithError(scene.errors.front().c_str());
        return;
    }
    InstantiateScene(world, *scene.value);
    world.CreateObject("Bot").AddComponent<AutoPlayer>();
    world.Step(kDt);
    const TreeController& tree = *GameManager::Instance().roomManager->CurentRoom()->tree;
    for (int frame = 0; frame < 600 && tree.State() != TreeState::Move; ++frame) world.Step(kDt);
    if (tree.State() != TreeState::Move) {
        state.SkipWithError("the bot never set the tree off");
        return;
    }
    world.Run(kWarmupFrames, kDt);

    std::vector<double> frameMs;
    frameMs.reserve(kMeasuredFrames);
    int maxDrawCalls = 0;
    std::size_t allocated = 0;
    std::size_t allocatedSwallowing = 0;
    int swallowFrames = 0;
    bench::TraceAllocationsIfAsked();
    for (auto _ : state) {
        const std::size_t swallowed = tree.VacuumPropList().size();
        const std::size_t before = bench::allocations;
        const auto start = std::chrono::steady_clock::now();
        world.Step(kDt);
        const auto end = std::chrono::steady_clock::now();
        const std::size_t made = bench::allocations - before;
        allocated += made;
        if (tree.VacuumPropList().size() != swallowed) {
            allocatedSwallowing += made;
            ++swallowFrames;
        }
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        maxDrawCalls = std::max(maxDrawCalls, renderer.Stats().drawCalls);
    }
    bench::traceAllocations = false;
    const auto perFrame = [](std::size_t count, std::size_t frames) {
        return frames ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
    };
    const auto quietFrames = frameMs.size() - static_cast<std::size_t>(swallowFrames);
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p95_ms"] = Percentile(frameMs, 0.95);
    state.counters["allocs_per_frame"] = perFrame(allocated, frameMs.size());
    state.counters["allocs_per_swallow_frame"] = perFrame(allocatedSwallowing, static_cast<std::size_t>(swallowFrames));
    state.counters["allocs_per_other_frame"] = perFrame(allocated - allocatedSwallowing, quietFrames);
    state.counters["swallow_frames"] = swallowFrames;
    state.counters["max_draw_calls"] = maxDrawCalls;
    state.counters["still_playing"] = tree.State() == TreeState::Move ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    RegisterGameComponents();
    for (int level = 0, rooms = MainScene::RoomCount(); level < rooms; ++level) {
        benchmark::RegisterBenchmark(("BM_PlayRoom/room_" + std::to_string(level + 1)).c_str(), BM_PlayRoom, level)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

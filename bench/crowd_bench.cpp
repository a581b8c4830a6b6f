// One headless frame of a busy room's crowd (target: under 3 ms): 300 townspeople from the
// shipped template strolling between walk points (sought 15 units around them, so that most
// are on their way rather than resting) and 50 running from a head that panics those within
// its reach every frame, each runner casting its edge and obstacle rays every frame, on a
// 600 x 600 floor with furniture about. BM_CrowdFrame is World::Step: the townspeople's steps,
// squashes, physics, the animators and the null renderer's gathering of the scene;
// BM_CrowdSceneGathering is that gathering alone, which grows with every object of the scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "crowd/npc_mover.h"
#include "foundation/game_layers.h"
#include "level/game_components.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

namespace {
using namespace engine;

constexpr int kWalkers = 300;
constexpr int kRunners = 50;
constexpr float kSpacing = 5;

SceneObject& Box(World& world, Vector3 center, Vector3 size, int layer) {
    SceneObject& box = world.CreateObject("Box");
    box.layer = layer;
    box.transform.SetPosition(center);
    box.transform.SetLocalScale(size);
    box.AddComponent<BoxCollider>();
    return box;
}

struct Crowd {
    std::vector<NPCMover*> runners;
    Vector3 head{0, 1, 0};
};

// Walkers on a grid around the middle, runners in a ring around the head, furniture in rows.
Crowd Populate(World& world, const Template& person) {
    Box(world, {0, -0.5f, 0}, {600, 1, 600}, GameLayers::Ground);
    for (int i = 0; i < 40; ++i)
        Box(world, {-60.0f + 12 * (i % 10), 1.5f, -60.0f + 40 * (i / 10)}, {2, 3, 2},
            GameLayers::Furniture);
    const int side = 18;
    for (int i = 0; i < kWalkers; ++i) {
        const Vector3 at{kSpacing * (i % side - side / 2), 0, kSpacing * (i / side - side / 2)};
        Instantiate(world, person, {.position = at});
    }
    Crowd crowd;
    for (int i = 0; i < kRunners; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kRunners;
        const Vector3 at{100 + 8 * std::cos(angle), 0, 8 * std::sin(angle)};
        crowd.runners.push_back(
            Instantiate(world, person, {.position = at}).GetComponent<NPCMover>());
    }
    crowd.head = {100, 1, 0};
    return crowd;
}

// How the crowd stands after the measured frames.
void ReportStates(benchmark::State& state, World& world) {
    int running = 0, walking = 0;
    for (NPCMover* mover : world.FindAll<NPCMover>()) {
        running += mover->State() == NPCState::Panic;
        walking += mover->State() == NPCState::Walk;
    }
    state.counters["running"] = running;
    state.counters["walking"] = walking;
    state.counters["townspeople"] = static_cast<double>(world.FindAll<NPCMover>().size());
}

// Runs `measure` once per iteration on a crowd that has been under way for two seconds.
template <class F>
void RunCrowd(benchmark::State& state, F measure) {
    const LoadResult person = Templates::Parse(
        R"({"template": "templates/townsperson.json",
            "overrides": [{"path": ".", "type": "NPCMover", "fields": {"_pointsRadius": 15}}]})",
        "strolling_townsperson.json");
    if (!person) {
        state.SkipWithError(person.errors.front().c_str());
        return;
    }
    Log::SetQuiet(true);
    World world;
    world.random().Seed(3);
    Crowd crowd = Populate(world, *person.value);
    world.Run(120, 1 / 60.0f);
    for (auto _ : state) measure(world, crowd);
    ReportStates(state, world);
}

void BM_CrowdFrame(benchmark::State& state) {
    RegisterGameComponents();
    RunCrowd(state, [](World& world, const Crowd& crowd) {
        for (NPCMover* runner : crowd.runners) {  // as the tree does, for those within its reach
            if (glm::distance(runner->transform().Position(), crowd.head) < 30)
                runner->StartPanic(crowd.head);
        }
        world.Step(1 / 60.0f);
    });
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CrowdSceneGathering(benchmark::State& state) {
    RegisterGameComponents();
    RunCrowd(state, [](World& world, const Crowd&) { world.Get<Renderer>().Render(); });
}
BENCHMARK(BM_CrowdSceneGathering)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

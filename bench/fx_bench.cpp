// Per-frame cost of the effects and animation a finish scene runs: the tornado and suction
// particle systems at full load, and a crowd of posed townspeople.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/anim.h"
#include "platform/core/log.h"
#include "platform/data/template.h"
#include "platform/fx/fx.h"

namespace {

using namespace engine;

// At 400 particles a second, each living 2 to 3 s, a system settles between 800 and 1200 live
// particles. That is below maxParticles, so changing the rate or the lifetime changes the load
// that is measured, while raising the cap alone does not.
constexpr const char* kTornado = R"({"name": "Tornado", "components": [{"type": "ParticleSystem",
  "fields": {"emissionRate": 400, "maxParticles": 2000, "startLifetime": [2, 3], "startSpeed": [1, 2],
  "shape": {"kind": "Tornado", "radius": 0.5, "topRadius": 3, "height": 5, "spin": 540},
  "sizeOverLife": [[0, 0.5, 1, 1], [1, 1, 0, 0]]}}]})";

// Panic is the only condition on both transitions, so flipping that one parameter sends an
// animator from Walk to Run and back. The children give each person a small hierarchy of named
// parts under Body.
constexpr const char* kPerson =
    R"({"name": "Person", "components": [{"type": "Animator", "fields": {"machine": {
  "parameters": [{"name": "Speed", "type": "Float", "value": 2.5}, {"name": "Panic", "type": "Bool"}],
  "states": [{"name": "Walk", "pose": "Walk", "speedParameter": "Speed"}, {"name": "Run", "pose": "Run"}],
  "transitions": [
    {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Panic", "mode": "True"}]},
    {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Panic", "mode": "False"}]}]}}}],
  "children": [{"name": "Body", "children": [{"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"},
    {"name": "LegL"}, {"name": "LegR"}, {"name": "Parachute"}]}]})";

std::shared_ptr<const Template> Load(const char* text) {
    LoadResult loaded = Templates::Parse(text, "bench.json");
    if (!loaded) Log::Error(loaded.errors.front());
    return loaded.value;
}

// One frame of particle simulation with `state.range(0)` tornado systems kept at their cap.
void BM_TornadoParticles(benchmark::State& state) {
    // The component types are registered before Load parses a template that names them as strings.
    RegisterEffectComponents();
    RegisterAnimationComponents();
    Log::SetQuiet(true);
    World world;
    const auto tmpl = Load(kTornado);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < state.range(0); ++i)
        systems.push_back(Instantiate(world, *tmpl).GetComponent<ParticleSystem>());
    // 240 steps of 1/60 s make 4 s, longer than the longest lifetime of 3 s, so deaths already
    // balance births when timing starts.
    world.Run(240, 1 / 60.0f);  // fill up to the steady count
    // Only the simulation's own step is timed. World::Step would add the other systems' work to
    // the figure.
    ParticleSimulation& simulation = world.Get<ParticleSimulation>();
    for (auto _ : state) simulation.Step(1 / 60.0f);
    int live = 0;
    for (ParticleSystem* s : systems) live += s->ParticleCount();
    state.counters["particles"] = live;
    // The rate divides the particle steps by the elapsed time and kInvert turns that into seconds
    // per particle: 1000 live particles over 500 iterations are 500,000 steps, which in 0.01 s
    // give 20 ns each. The live count is read once after the loop, so it stands for all iterations
    // only because the population is steady.
    state.counters["s_per_particle"] =
        benchmark::Counter(static_cast<double>(live) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TornadoParticles)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// One frame of animation for a crowd of `state.range(0)` townspeople, half of them cross-fading.
void BM_CrowdAnimators(benchmark::State& state) {
    RegisterEffectComponents();
    RegisterAnimationComponents();
    Log::SetQuiet(true);
    World world;
    const auto tmpl = Load(kPerson);
    std::vector<Animator*> crowd;
    for (int i = 0; i < state.range(0); ++i)
        crowd.push_back(Instantiate(world, *tmpl).GetComponent<Animator>());
    // One untimed step keeps first-frame work, such as Start, out of the measurement.
    world.Step(1 / 60.0f);
    AnimatorSystem& system = world.Get<AnimatorSystem>();
    bool panic = false;
    for (auto _ : state) {
        panic = !panic;
        // Flipping the value each iteration gives the even-numbered animators a new transition
        // every frame. Of 40 these are 0, 2, up to 38, so 20 change state while the other 20 are
        // never told to panic.
        for (std::size_t i = 0; i < crowd.size(); i += 2) crowd[i]->SetBool("Panic", panic);
        system.Step(1 / 60.0f);
    }
}
BENCHMARK(BM_CrowdAnimators)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Content files: parsing and validating a template of 300 objects with 3 components each, and
// instantiating it.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/data/component_types.h"
#include "platform/data/content_check.h"
#include "platform/data/template.h"

using namespace engine;

namespace {

// Measures how long content takes to go from JSON text to a checked template, and from a template
// to live objects. Three small component types supply fields of different kinds, and their
// Describe methods name the fields that the generated JSON fills in. RoomText and WideRoomText
// build that JSON outside the timed loops. The types must be registered before any text naming
// them is parsed, so each benchmark does that first.
class Mover : public Component {
    GW_COMPONENT(Mover, "Bench.Mover")
    float speed = 1;
    Vector3 direction{0, 0, 1};
    Ref<SceneObject> target;
    void Describe(Fields& f) override { f.Add("speed", speed).Add("direction", direction).Add("target", target); }
};

class Scorer : public Component {
    GW_COMPONENT(Scorer, "Bench.Scorer")
    int score = 0;
    Color color;
    std::string label;
    void Describe(Fields& f) override { f.Add("score", score).Add("color", color).Add("label", label); }
};

class Tagger : public Component {
    GW_COMPONENT(Tagger, "Bench.Tagger")
    bool on = true;
    std::vector<float> weights;
    void Describe(Fields& f) override { f.Add("on", on).Add("weights", weights); }
};

// The room is made of these three types alone.
void RegisterBenchComponents() {
    // Repeated by every benchmark, since a command-line filter may select just one of them.
    ComponentTypes::Register<Mover>();
    ComponentTypes::Register<Scorer>();
    ComponentTypes::Register<Tagger>();
}

std::string RoomText() {
    Json room = {{"name", "Room"}, {"children", Json::array()}};
    // 299 props and the room itself make 300 objects; the room carries no components, so there are
    // 897 of those. Prop 45 gets position (5, 0, 2) and a turn of 315 degrees.
    for (int i = 0; i < 299; ++i) {
        room["children"].push_back(
            {{"name", "Prop" + std::to_string(i)},
             {"transform", {{"position", {i % 20, 0, i / 20}}, {"rotation", {0, i * 7 % 360, 0}}}},
             {"components",
              {{{"type", "Bench.Mover"}, {"fields", {{"speed", 2.5}, {"direction", {1, 0, 0}}, {"target", "."}}}},
               {{"type", "Bench.Scorer"}, {"fields", {{"score", i}, {"color", "#ffcc00"}, {"label", "chair"}}}},
               {{"type", "Bench.Tagger"}, {"fields", {{"on", true}, {"weights", {0.5, 1, 2}}}}}}}});
    }
    return room.dump();
}

void BM_ParseAndValidate300(benchmark::State& state) {
    RegisterBenchComponents();
    const std::string text = RoomText();
    // DoNotOptimize keeps the compiler from dropping a result that nothing reads.
    for (auto _ : state) benchmark::DoNotOptimize(Templates::Parse(text, "room.json"));
    state.SetLabel("report the figure");
}
BENCHMARK(BM_ParseAndValidate300)->Unit(benchmark::kMillisecond);

void BM_Instantiate300(benchmark::State& state) {
    RegisterBenchComponents();
    LoadResult room = Templates::Parse(RoomText(), "room.json");
    World world;
    for (auto _ : state) {
        SceneObject& root = Instantiate(world, *room.value);
        // Clearing up is kept out of the figure, which covers Instantiate alone.
        state.PauseTiming();
        world.Destroy(root);
        // A step of zero length lets the world finish the destruction, so that rooms do not pile
        // up from one iteration to the next.
        world.Step(0);
        state.ResumeTiming();
    }
    state.SetLabel("target: at most 2 ms");
}
BENCHMARK(BM_Instantiate300)->Unit(benchmark::kMillisecond);

// `count` props side by side under one parent, each referring to a child of its own: how a room
// of many props is laid out, and what made reference lookups slow when they scanned siblings.
std::string WideRoomText(int count) {
    Json props = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string name = "Prop" + std::to_string(i);
        // Prop7 points at "Props/Prop7/Model", so every reference has to pick its own prop out of
        // all the siblings.
        props.push_back({{"name", name},
                         {"components", {{{"type", "Bench.Mover"}, {"fields", {{"target", "Props/" + name + "/Model"}}}}}},
                         {"children", {{{"name", "Model"}}}}});
    }
    return Json{{"name", "Room"}, {"children", {{{"name", "Props"}, {"children", props}}}}}.dump();
}

void BM_ParseAndCheckWideRoom(benchmark::State& state) {
    RegisterBenchComponents();
    const std::string text = WideRoomText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LoadResult room = Templates::Parse(text, "wide.json");
        // Inside the timed loop on purpose: the figure is for parsing and checking together.
        benchmark::DoNotOptimize(CheckNeeds(*room.value));
    }
    state.SetLabel("props side by side; the content checker's work per room");
}
// The second size is ten times the first, so time that grows in proportion rises about tenfold; a
// scan of the siblings per reference would push it towards a hundredfold.
BENCHMARK(BM_ParseAndCheckWideRoom)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

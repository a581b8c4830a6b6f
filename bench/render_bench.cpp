// Costs of drawing a room: gathering and batching 300 props (headless, as the null renderer
// counts them) and whole frames through OpenGL in an offscreen window. The counters report the
// draw calls of one frame; a room of 300 props must take at most 60.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

using namespace engine;

namespace {

// Builds a furnished room and measures what one frame of it costs, first with no GL context and
// then through a real one. FurnishRoom places the camera, sun, floor and props through AddPart,
// and DrawHud adds a small overlay as a screen pass. Both benchmarks take their renderer from the
// world, furnish it, step once untimed, then time World::Step. Report reads the renderer's
// statistics after the timed loop, so they must still describe a drawn frame at that point.
MeshRenderer& AddPart(World& world, SceneObject* parent, const char* mesh, Vector3 position, Color color) {
    SceneObject& o = world.CreateObject(mesh, parent);
    o.transform.SetLocalPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(Meshes::Find(mesh), mesh);
    r.color = color;
    return r;
}

// 300 props of one to four parts in eight colours on a floor, a glass jar among every tenth,
// under a camera looking down the room as the game's does.
void FurnishRoom(World& world) {
    SceneObject& camera = world.CreateObject("Camera");
    camera.transform.SetLocalPosition({0, 22, -30});
    camera.transform.SetLocalEulerAngles({40, 0, 0});
    camera.AddComponent<Camera>();
    world.CreateObject("Sun").transform.SetLocalEulerAngles({50, -30, 0});
    world.Find("Sun")->AddComponent<DirectionalLight>();
    // AddPart returns the renderer so that a caller can adjust the part further, here to stretch
    // the floor.
    AddPart(world, nullptr, "plane", {0, 0, 0}, Color::Hex(0xf6e3c8)).transform().SetLocalScale({60, 1, 60});
    // The six rows hold 14 parts, so 300 props make 700; with 30 jars and the floor the room has
    // 731 mesh renderers.
    const char* models[][4] = {{"box", "cylinder", nullptr},     {"rounded_box", "cylinder", "sphere", nullptr},
                               {"sphere", nullptr},              {"cone", "cylinder", nullptr},
                               {"capsule", "torus", nullptr},    {"rounded_box:0.25", "box", "cone", "sphere"}};
    for (int i = 0; i < 300; ++i) {
        SceneObject& prop = world.CreateObject("Prop");
        // Twenty props to a row, 2.5 apart: prop 45 has column 5 and row 2, so it stands at x =
        // -12.5, z = -10.
        prop.transform.SetLocalPosition({(i % 20) * 2.5f - 25, 0, (i / 20) * 2.5f - 15});
        const auto& parts = models[i % 6];
        // The bound of 4 is needed beside the null test, because the last row of models is full
        // and has no terminator.
        for (int p = 0; p < 4 && parts[p]; ++p)
            AddPart(world, &prop, parts[p], {0, 0.5f + p * 0.6f, 0}, Color::Hex(0x203040 * (1 + (i + p) % 8)));
        if (i % 10 == 0)
            AddPart(world, &prop, "capsule", {0.8f, 0.6f, 0}, Color{0.8f, 0.95f, 1, 0.35f}).transparent = true;
    }
}

void DrawHud(Renderer& r) {
    r.DrawQuad({.rect = {70, 60, 400, 36}, .color = Color::Hex(0x2b2d42), .sprite = SpriteShape::RoundedRect,
                .cornerRadius = 18});
    // The same rectangle as the panel before it, filled from one side to 60%, which is 240 of its
    // 400 units.
    r.DrawQuad({.rect = {70, 60, 400, 36}, .color = Color::Hex(0xffb703), .sprite = SpriteShape::RoundedRect,
                .cornerRadius = 18, .fill = FillMethod::Horizontal, .fillAmount = 0.6f});
    r.DrawText({.text = "Level <wave>12</wave>", .rect = {0, 110, 540, 60}, .size = 50});
}

void Report(benchmark::State& state, const Renderer& r) {
    state.counters["drawCalls"] = r.Stats().drawCalls;
    state.counters["shadowCalls"] = r.Stats().shadowDrawCalls;
    state.counters["instances"] = r.Stats().instances;
}

void BM_Room300PropsHeadless(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    Renderer& renderer = world.Get<Renderer>();
    FurnishRoom(world);
    renderer.AddScreenPass([&] { DrawHud(renderer); });
    // One step outside the timing takes the work that only a first frame does.
    world.Step(1 / 60.f);
    for (auto _ : state) world.Step(1 / 60.f);
    Report(state, renderer);
    state.SetLabel("gather, cull and batch; at most 60 draw calls");
}
BENCHMARK(BM_Room300PropsHeadless)->Unit(benchmark::kMicrosecond);

void BM_Room300PropsOffscreenGl(benchmark::State& state) {
    Log::SetQuiet(true);
    // The final 0 keeps a driver already set in the environment. This must come before the window
    // opens, since SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // With vsync on, Present could wait for the display and the figure would show the refresh rate
    // instead of the work.
    std::unique_ptr<Window> window = Window::Open({.vsync = false});
    if (!window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    {
        // The inner block destroys the world, and the renderer it owns, while the window is still
        // open.
        World world;
        Renderer& renderer = world.Get<Renderer>();
        if (!renderer.StartGl()) {
            state.SkipWithError("no usable GL context");
            return;
        }
        renderer.SetScreenSize(window->Width(), window->Height());
        FurnishRoom(world);
        renderer.AddScreenPass([&] { DrawHud(renderer); });
        world.Step(1 / 60.f);
        for (auto _ : state) {
            world.Step(1 / 60.f);
            window->Present();
        }
        Report(state, renderer);
        state.SetLabel("540x960, software GL when offscreen");
    }
}
BENCHMARK(BM_Room300PropsOffscreenGl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A frame of the moving tree (target: well under the 0.5 ms of a whole room frame): the tree's
// step (steering, head, drawn path, body, tail) with its suction box and panic sphere queries,
// among a room's worth of props standing beside the path, then the world's tweens, physics and
// followers. Props stand at least 3 units off the path, so the box finds none and the 30-unit
// sphere finds the props around the head.
#include <benchmark/benchmark.h>

#include <memory>

#include "level/game_components.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/physics/physics.h"
#include "platform/spline/spline.h"
#include "tree/tree_controller.h"

namespace {
using namespace engine;

constexpr const char* kTree = R"({
  "name": "Tree",
  "components": [
    {"type": "TreeController", "fields": {
      "follower": "Guide", "treeDrawer": ".", "splineDrawer": ".", "camTarget": "CamTarget",
      "moveModel": "Tail", "endModel": "Head", "whoosh": ["Whoosh"],
      "_vacuumZoneSize": [1.5, 1.5, 1.5], "_vacuumZoneOffsetSize": [0, 0, 1.5], "_vacuumLayer": 256,
      "_soundEffector": ".", "_vacuumParticle": "Head"}},
    {"type": "SplineDrawer", "fields": {"spline": "DrawnPath", "space": 0.8, "maxPoint": 20}},
    {"type": "TreeDrawer", "fields": {"spline": "Body", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                      "leafy": "Leaves", "leafyCountMod": 1}},
    {"type": "SoundEffector", "fields": {"defaultPitch": 1, "dempPitch": 0.5, "defaultVolume": 0.8,
                                         "dempVolume": 0.2, "_audioSource": "Head"}}],
  "children": [
    {"name": "Guide", "components": [{"type": "SplineFollower"}]},
    {"name": "CamTarget"},
    {"name": "Head", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}},
       {"type": "AudioSource", "fields": {"clip": "suction", "loop": true}}]},
    {"name": "Tail"},
    {"name": "DrawnPath", "components": [{"type": "Spline", "fields": {"points": [
       {"position": [0, 0, -2]}, {"position": [0, 0, -1]}, {"position": [0, 0, 0]}]}}]},
    {"name": "Body", "components": [{"type": "Spline", "fields": {"points": [
       {"position": [0, 0, -20]}, {"position": [0, 0, -16]}, {"position": [0, 0, -12]},
       {"position": [0, 0, -8]}, {"position": [0, 0, -4]}, {"position": [0, 0, 0]}]}}]},
    {"name": "Leaves", "components": [{"type": "SplineMesh", "fields": {
       "spline": "Body", "channels": [{"mesh": "leaf"}]}}]},
    {"name": "Whoosh", "components": [{"type": "SplineFollower", "fields": {"spline": "Body", "followSpeed": 8}}]}
  ]})";

constexpr const char* kProp = R"({"name": "Prop", "layer": 8, "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";

void BM_TreeFrame(benchmark::State& state) {
    RegisterGameComponents();
    Log::SetQuiet(true);
    World world;
    LoadResult tree = Templates::Parse(kTree, "tree.json");
    LoadResult prop = Templates::Parse(kProp, "prop.json");
    if (!tree || !prop) {
        state.SkipWithError("the bench templates do not load");
        return;
    }
    const int props = static_cast<int>(state.range(0));
    for (int i = 0; i < props; ++i) {  // rows beside the path, 3 to 23 units off it, over 600 units
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (3.0f + static_cast<float>(i % 20));
        Instantiate(world, *prop.value, {.position = Vector3{side, 0, 2.0f * static_cast<float>(i)}});
    }
    Spline& path = world.CreateObject("Path").AddComponent<Spline>();
    path.SetPoints({{.position = {0, 0, 0}}, {.position = {4, 0, 5000}}, {.position = {0, 0, 10000}}});
    TreeController& controller = *Instantiate(world, *tree.value).GetComponent<TreeController>();
    controller.InitPath(path, {});
    controller.SetSpaceBorder(5);
    controller.SetState(TreeState::Move);
    int frame = 0;
    for (auto _ : state) {
        controller.SetDirection({(frame++ / 60) % 2 == 0 ? 0.05f : -0.05f, 0});  // sway across the path
        world.Step(1 / 60.0f);
    }
    state.counters["bodies"] = world.Get<PhysicsWorld>().BodyCount();
}
BENCHMARK(BM_TreeFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

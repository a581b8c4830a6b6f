// The tree's per-step path work (target: at most 20 microseconds): Draw on a drawn path of about
// 25 points, SetSpline on a 40-point body and the leaves count; a follower's advance on paths of
// growing size (it should grow no faster than a binary search); the body's tube mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/math/animation_curve.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_mesh.h"
#include "platform/spline/tube_mesh.h"
#include "tree/spline_drawer.h"
#include "tree/tree_drawer.h"

namespace {
using namespace engine;

std::vector<SplinePoint> Line(int count, float spacing) {
    std::vector<SplinePoint> points;
    for (int i = 0; i < count; ++i) points.push_back({.position = {0, 0, spacing * static_cast<float>(i)}});
    return points;
}

Vector3 Head(int frame) {
    const float z = 20 + static_cast<float>(frame) / 30.0f;  // 2 units per second at 60 Hz
    return {4 * std::sin(z / 3), 0, z};
}

void BM_TreeStep(benchmark::State& state) {
    World world;
    Spline& path = world.CreateObject("DrawnPath").AddComponent<Spline>();
    Spline& body = world.CreateObject("Body").AddComponent<Spline>();
    path.SetPoints(Line(25, 20.0f / 24));
    body.SetPoints(Line(40, 0.5f));
    SceneObject& tree = world.CreateObject("Tree");
    SplineDrawer& drawer = tree.AddComponent<SplineDrawer>();
    drawer.spline = &path;
    drawer.space = 0.8f;  // a dense trail: about 25 points over its 20 units
    RegisterSplineComponents();
    LoadResult leavesTemplate = Templates::Parse(
        R"({"name": "Leaves", "components": [{"type": "SplineMesh", "fields": {"channels": [{"mesh": "leaf"}]}}]})",
        "leaves.json");
    SplineMesh& leaves = *Instantiate(world, *leavesTemplate.value).GetComponent<SplineMesh>();
    leaves.SetSpline(&body);
    TreeDrawer& treeDrawer = tree.AddComponent<TreeDrawer>();
    treeDrawer.spline = &body;
    treeDrawer.curve = AnimationCurve::Linear(0, 0, 1, 1);
    treeDrawer.leafy = &leaves;
    world.Step(1 / 60.0f);
    int frame = 0;
    for (int i = 0; i < 600; ++i) drawer.Draw(Head(frame++));  // settle into the steady trail
    for (auto _ : state) {
        drawer.Draw(Head(frame++));
        treeDrawer.SetSpline(path);
        treeDrawer.Update();
    }
    state.counters["path_points"] = path.PointCount();
    state.counters["leaves"] = leaves.GetChannel(0).Count();
}
BENCHMARK(BM_TreeStep)->Unit(benchmark::kMicrosecond);

void BM_FollowerAdvance(benchmark::State& state) {
    World world;
    Spline& path = world.CreateObject("Path").AddComponent<Spline>();
    path.SetPoints(Line(static_cast<int>(state.range(0)), 1));
    SplineFollower& follower = world.CreateObject("Guide").AddComponent<SplineFollower>();
    follower.wrap = SplineWrap::Loop;
    follower.SetSpline(&path);
    follower.SetFollowSpeed(2);
    for (auto _ : state) follower.Advance(1 / 60.0f);
}
BENCHMARK(BM_FollowerAdvance)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_BodyTube(benchmark::State& state) {
    World world;
    Spline& body = world.CreateObject("Body").AddComponent<Spline>();
    body.SetPoints(Line(40, 0.5f));
    TubeMesh mesh;
    const TubeDef shape{.radius = 0.6f, .sides = 10, .rings = 48};
    int frame = 0;
    for (auto _ : state) {
        body.SetPointPosition(39, {std::sin(static_cast<float>(++frame)), 0, 19.5f});
        BuildTube(body, shape, mesh);
    }
    state.counters["vertices"] = static_cast<double>(mesh.positions.size());
}
BENCHMARK(BM_BodyTube)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

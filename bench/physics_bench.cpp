// What our physics layer costs over Bullet: the same queries among 2,000 static props, asked
// through PhysicsWorld and through Bullet directly, in one run. Prints the ratios of the median
// CPU times; the overlap box must stay at or under 1.2.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace {
using namespace engine;

constexpr int kProps = 2000;
// A bit index, not a mask: both rooms shift it, so the props' layer becomes 1 << 1 = 2 in the
// queries.
constexpr int kPropsLayer = 1;
constexpr int kProbes = 3600;
constexpr float kStep = 1 / 60.0f;
// Half sizes, so the query box measures 6 x 4 x 8 m.
const Vector3 kBoxHalfExtents{3, 2, 4};
constexpr float kRayLength = 3.5f;

// The same props every run: boxes of 1 m on a 190 m square.
std::vector<Vector3> PropPositions() {
    // The fixed seed gives both rooms identical props. The state stays below 2^32, so the product
    // fits in 64 bits and the quotient lies in [0, 1). The first draw leaves state 87628868, which
    // is about 0.0204 and puts the first x near -91.12.
    std::uint64_t state = 12345;
    auto next = [&] {
        state = (1664525ULL * state + 1013904223ULL) % (1ULL << 32);
        return double(state) / 4294967296.0;
    };
    std::vector<Vector3> positions;
    for (int i = 0; i < kProps; ++i) {
        // Each prop takes two draws, x before z; swapping them or adding a draw moves the props
        // and changes the workload. No check keeps props from overlapping one another.
        const double x = next() * 190 - 95;
        const double z = next() * 190 - 95;
        positions.push_back({float(x), 0.5f, float(z)});
    }
    return positions;
}

// Boxes swept along a circle of radius 60 through the props, each facing along the circle.
struct Probe {
    // The centre is at the props' own centre height of 0.5, and the heading is a horizontal unit
    // vector, so a ray along it passes at mid-height through the boxes.
    Vector3 center;
    Quaternion rotation;
    Vector3 heading;
};
std::vector<Probe> Probes() {
    std::vector<Probe> probes;
    for (int k = 0; k < kProbes; ++k) {
        // Steps of 1/360 radian move a probe about 0.17 m along the circle, and 3600 of them cover
        // 10 radians, roughly 1.6 turns. The heading is the circle's tangent: k = 0 stands at (60,
        // 0.5, 0) and looks along +z.
        const float phi = float(k) / 360;
        const Vector3 heading{-std::sin(phi), 0, std::cos(phi)};
        probes.push_back({{60 * std::cos(phi), 0.5f, 60 * std::sin(phi)}, LookRotation(heading), heading});
    }
    return probes;
}

class OurRoom {
public:
    OurRoom() {
        Log::SetQuiet(true);
        SceneObject& room = world_.CreateObject("Room");
        for (Vector3 p : PropPositions()) {
            SceneObject& prop = world_.CreateObject("Prop", &room);
            prop.layer = kPropsLayer;
            prop.transform.SetLocalPosition(p);
            prop.AddComponent<BoxCollider>();
        }
        world_.Run(3, kStep);  // as in a running game, the props have settled in the broadphase
    }
    // The reference belongs to world_, so it must not outlive this room.
    PhysicsWorld& physics() { return world_.Get<PhysicsWorld>(); }

private:
    World world_;
};

// The baseline: the same positions, layer bit and number of settling steps as OurRoom, but with no
// engine code in the queries. A change to one room's scene has to be made in the other too, or the
// ratios compare different work.
class BulletRoom {
public:
    BulletRoom() {
        dynamics_.setGravity({0, -9.81f, 0});
        dynamics_.setForceUpdateAllAabbs(false);  // as PhysicsWorld sets Bullet up, so the trees match
        // The query object is never added to the world; it only lends contactTest a shape and a
        // transform, so no other query can hit it.
        query_.setCollisionShape(&queryBox_);
        for (Vector3 p : PropPositions()) {
            // Mass 0 makes the body static in Bullet. With no motion state, its position comes
            // from the start transform set below. All bodies share one shape, which they do not
            // own.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &propShape_);
            info.m_startWorldTransform.setOrigin({p.x, p.y, p.z});
            auto& body = props_.emplace_back(std::make_unique<btRigidBody>(info));
            dynamics_.addRigidBody(body.get(), 1 << kPropsLayer, ~0);
        }
        // With 0 as the maximum of substeps, Bullet advances by exactly the step it is given, so
        // this makes three steps, as OurRoom does.
        for (int i = 0; i < 3; ++i) dynamics_.stepSimulation(kStep, 0);
    }
    // The world holds raw pointers to the bodies, and props_ is destroyed before dynamics_ because
    // it is declared later. Without this removal the world's destructor would reach freed bodies.
    ~BulletRoom() {
        for (auto& body : props_) dynamics_.removeRigidBody(body.get());
    }

    // Returns the distinct props that the probe's box penetrates. The result refers to found_,
    // which the next call overwrites; reusing it also spares an allocation once its capacity has
    // grown.
    const std::vector<const btCollisionObject*>& OverlapBox(const Probe& probe) {
        struct Collect : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*>* found;
            const btCollisionObject* self;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override {
                // Bullet also reports points of shapes that are near but apart; only a negative
                // distance means penetration.
                if (point.getDistance() >= 0) return 0;
                // The query object can arrive on either side of the pair, so the prop is whichever
                // side is not it.
                const btCollisionObject* other =
                    a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
                // A box can yield several contact points, which come one after another for the
                // same pair. Comparing with the last entry is therefore enough to list each prop
                // once, without a search.
                if (found->empty() || found->back() != other) found->push_back(other);
                return 0;
            }
        } collect;
        found_.clear();
        collect.found = &found_;
        collect.self = &query_;
        collect.m_collisionFilterMask = 1 << kPropsLayer;
        const Quaternion q = probe.rotation;
        query_.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                             btVector3(probe.center.x, probe.center.y, probe.center.z)));
        dynamics_.contactTest(&query_, collect);
        return found_;
    }

    bool Raycast(const Probe& probe) {
        const btVector3 from(probe.center.x, probe.center.y, probe.center.z);
        // The heading has unit length, so the ray is kRayLength long: probe 0 runs from (60, 0.5,
        // 0) to (60, 0.5, 3.5).
        const btVector3 to = from + btVector3(probe.heading.x, 0, probe.heading.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterMask = 1 << kPropsLayer;
        dynamics_.rayTest(from, to, ray);
        return ray.hasHit();
    }

private:
    // The declaration order matters: dynamics_ is built from pointers to the four members above
    // it, so they must be constructed before it and destroyed after it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    btBoxShape propShape_{{0.5f, 0.5f, 0.5f}};
    btBoxShape queryBox_{{kBoxHalfExtents.x, kBoxHalfExtents.y, kBoxHalfExtents.z}};
    btCollisionObject query_;
    std::vector<std::unique_ptr<btRigidBody>> props_;
    std::vector<const btCollisionObject*> found_;
};

const std::vector<Probe>& AllProbes() {
    // Built on the first call and then shared, so that all four benchmarks walk the same probes in
    // the same order.
    static const std::vector<Probe> probes = Probes();
    return probes;
}

void BM_OverlapBox_Ours(benchmark::State& state) {
    OurRoom room;
    PhysicsWorld& physics = room.physics();
    const auto& probes = AllProbes();
    // k wraps round after the last probe, and hits is averaged per iteration. Comparing that
    // counter with the Bullet benchmark's shows whether both find the same props, though a run
    // that does not complete whole rounds averages over only some of the probes.
    std::size_t k = 0, hits = 0;
    std::vector<Collider*> found;
    for (auto _ : state) {
        const Probe& p = probes[k++ % probes.size()];
        physics.OverlapBox(p.center, kBoxHalfExtents, p.rotation, found, {1u << kPropsLayer});
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

void BM_OverlapBox_Bullet(benchmark::State& state) {
    BulletRoom room;
    const auto& probes = AllProbes();
    std::size_t k = 0, hits = 0;
    for (auto _ : state) {
        const auto& found = room.OverlapBox(probes[k++ % probes.size()]);
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

void BM_Raycast_Ours(benchmark::State& state) {
    OurRoom room;
    PhysicsWorld& physics = room.physics();
    const auto& probes = AllProbes();
    std::size_t k = 0, hits = 0;
    for (auto _ : state) {
        const Probe& p = probes[k++ % probes.size()];
        // Adds 1 for a hit and 0 for a miss, so the counter is the share of rays that hit: 0.25
        // means one in four.
        hits += physics.Raycast(p.center, p.heading, kRayLength, {1u << kPropsLayer}).has_value();
    }
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

void BM_Raycast_Bullet(benchmark::State& state) {
    BulletRoom room;
    const auto& probes = AllProbes();
    std::size_t k = 0, hits = 0;
    for (auto _ : state) hits += room.Raycast(probes[k++ % probes.size()]);
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

// The repetitions are what make the library report a median; without them RatioReporter would have
// nothing to compare.
BENCHMARK(BM_OverlapBox_Ours)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_OverlapBox_Bullet)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Raycast_Ours)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Raycast_Bullet)->Repetitions(5)->DisplayAggregatesOnly(true);

// Prints as usual and keeps each benchmark's median CPU time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The function name carries no repetition or aggregate suffix, so the key is the plain
            // name that main passes to PrintRatio.
            if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    void PrintRatio(const char* what, const std::string& ours, const std::string& bullet, const char* limit) const {
        const auto a = medians_.find(ours), b = medians_.find(bullet);
        // Prints nothing when a filter left out either benchmark, or when there is no positive
        // time to divide by.
        if (a == medians_.end() || b == medians_.end() || b->second <= 0) return;
        // The limit is only text after the number: medians of 1500 and 1250 ns print 1.200, and
        // the exit code does not depend on the result.
        std::printf("%s: ours / Bullet directly = %.3f%s\n", what, a->second / b->second, limit);
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

// Written out instead of using BENCHMARK_MAIN because the ratios need a reporter that outlives the
// runs.
int main(int argc, char** argv) {
    // Initialize takes the flags it knows out of argv, so whatever is left over is an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("overlap box among 2000 props", "BM_OverlapBox_Ours", "BM_OverlapBox_Bullet", " (must be <= 1.2)");
    reporter.PrintRatio("raycast of 3.5 m among 2000 props", "BM_Raycast_Ours", "BM_Raycast_Bullet", "");
    benchmark::Shutdown();
    return 0;
}

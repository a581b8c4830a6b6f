// The stress room (version 1 of the shared workload): a 200 x 200 floor, 2,000 static props and
// 300 walking townspeople with two raycasts each per frame, and a head whose box and sphere
// overlaps run every frame, for 60 warm-up and 600 measured frames of 1/60 s. Built as a game
// on our engine is built: templates instantiated into a room, each townsperson a scene object
// whose component does its logic in Update, the head a component, colliders and rigid bodies
// of our physics layer, frames run by World::Step with no renderer (the headless case).
//
//   stress_room [--iterations N] [--warmup N] [--measured N] [--threads N]
//
// --threads is the number of job-system workers that help the main thread with the probes (0:
// everything on the main thread).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <LinearMath/btScalar.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/jobs/jobs.h"
#include "platform/physics/physics.h"

namespace {
using namespace engine;
using Clock = std::chrono::steady_clock;

// Runs a fixed, repeatable crowd scene for a number of frames and prints timings beside hit counts
// that show whether the workload was the expected one. Place draws the positions, BuildRoom turns
// them into scene objects from JSON templates, and main steps the world. In a frame the crowd sets
// velocities and casts the probes, then the head runs its overlaps. The components report through
// the global tally, which main must size before the first step and switch to counting after the
// warm-up.
constexpr int kProps = 2000;
constexpr int kTownspeople = 300;
// These numbers are repeated as "layer" in the JSON templates below, so a change here must be made
// there too.
constexpr int kGround = 0, kPropsLayer = 1, kNpc = 2;
constexpr double kPi = 3.14159265358979323846;
constexpr float kSpeed = 2.5f;
// Two seconds at 60 frames per second. At 2.5 m/s each leg is 5 m long, so a townsperson walks a
// square and is back near its start after 480 frames.
constexpr int kTurnFrames = 120;

// Sets the one bit of that layer: Only(2) gives the mask 4. The layer must lie between 0 and 31.
LayerMask Only(int layer) { return {1u << layer}; }

// What every frame adds up; the components write into it.
struct Tally {
    long long rayA = 0, rayB = 0, box = 0, sphere = 0;
    bool counting = false;
    // Indexed by Frame, warm-up included, so both need a slot for every frame that will be
    // stepped.
    std::vector<Clock::time_point> headStart, headEnd;  // per frame
};
Tally tally;

// 0 in the first frame after set-up.
int Frame(const World& world) { return world.time().FrameCount() - 1; }

class Crowd;

// Walks its heading, turning a quarter every two seconds, and probes the ground ahead and the
// way ahead; its crowd casts every townsperson's probes at once.
class Townsperson : public Component {
    GW_COMPONENT(Townsperson, "Bench.Townsperson")
    double heading0 = 0;  // radians

    void Start() override;
    void OnDisable() override;

    /// Sets this frame's velocity and writes the two probes from where the body stands.
    void Walk(int frame, RayQuery& groundProbe, RayQuery& obstacleProbe) {
        // The integer division makes the heading jump instead of drift: frames 0 to 119 add
        // nothing, frame 120 adds a quarter turn, frame 240 a half.
        const double theta = heading0 + (kPi / 2) * double(frame / kTurnFrames);
        const Vector3 f{float(std::sin(theta)), 0, float(std::cos(theta))};
        // With the body's origin at 0.9 the eye is at height 3.4.
        const Vector3 eye = transform().Position() + Vector3{0, 2.5f, 0};
        Rigidbody& body = *body_;
        // The vertical speed is passed through unchanged; writing 0 here would cancel gravity's
        // effect every frame.
        body.SetVelocity({kSpeed * f.x, body.Velocity().y, kSpeed * f.z});
        // Starts one metre ahead of the eye and points down. From 3.4 it reaches to -1.6, well
        // past the floor's top at 0, so it misses only where there is no floor ahead.
        groundProbe = {.origin = eye + f, .direction = {0, -1, 0}, .maxDistance = 5, .mask = Only(kGround)};
        obstacleProbe = {.origin = eye, .direction = f, .maxDistance = 3.5f, .mask = Only(kPropsLayer)};
    }
    /// What the probes met.
    void Sense(bool groundAhead, bool obstacle) {
        // Warm-up frames cast the same probes but leave the sums alone.
        if (!tally.counting) return;
        tally.rayA += groundAhead;
        tally.rayB += obstacle;
    }

    // Makes heading0 settable from a template. BuildRoom writes the member directly instead, as it
    // differs per townsperson.
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Add("heading0", heading0);
    }

private:
    Ref<Rigidbody> body_;
    Crowd* crowd_ = nullptr;  // the parent's, which outlives its townspeople
};

// The townspeople under it join it; each frame it walks them all and casts their probes in
// one batch, into lists kept between frames.
class Crowd : public Component {
    GW_COMPONENT(Crowd, "Bench.Crowd")
public:
    // Keeps two probe slots and two hit slots per member. The resize may move the lists, so
    // members must not join or leave while Update is passing out references to their slots.
    void Join(Townsperson& member) {
        members_.push_back(&member);
        probes_.resize(2 * members_.size());
        hits_.resize(probes_.size());
    }
    void Leave(Townsperson& member) {
        // The later members move up one place and so change slots. That does no harm, because
        // Update rewrites every probe before casting.
        std::erase(members_, &member);
        probes_.resize(2 * members_.size());
        hits_.resize(probes_.size());
    }

    void Start() override { physics_ = &world().Get<PhysicsWorld>(); }

    void Update() override {
        const int k = Frame(world());
        // Member i owns slots 2i and 2i + 1: member 3 writes its ground probe to 6 and its
        // obstacle probe to 7. The second loop reads the hits by the same rule.
        for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->Walk(k, probes_[2 * i], probes_[2 * i + 1]);
        // Casting must wait until every member has written its probes, and Sense must wait for the
        // hits, hence two separate loops.
        physics_->RaycastBatch(probes_, hits_);
        for (std::size_t i = 0; i < members_.size(); ++i)
            members_[i]->Sense(hits_[2 * i].has_value(), hits_[2 * i + 1].has_value());
    }

private:
    PhysicsWorld* physics_ = nullptr;  // the world's service outlives every component
    std::vector<Townsperson*> members_;
    std::vector<RayQuery> probes_;  // two per member: ground ahead, way ahead
    std::vector<std::optional<RaycastHit>> hits_;
};

// Expects a Rigidbody on the same object and a parent that holds a Crowd, the layout BuildRoom
// creates.
void Townsperson::Start() {
    body_ = GetComponent<Rigidbody>();
    crowd_ = transform().Parent()->Object().GetComponent<Crowd>();
    crowd_->Join(*this);
}

void Townsperson::OnDisable() {
    // The pointer is null if Start has not run or the townsperson has already left, so leaving
    // happens once per join.
    if (crowd_) crowd_->Leave(*this);
    crowd_ = nullptr;
}

// A point circling the room at 10 m/s that looks for props ahead and townspeople around it.
class Head : public Component {
    GW_COMPONENT(Head, "Bench.Head")

    void Start() override { physics_ = &world().Get<PhysicsWorld>(); }

    void Update() override {
        const int k = Frame(world());
        // The report counts everything from the frame's start to this stamp as the townspeople's
        // share, so the head has to update after the crowd.
        tally.headStart[k] = Clock::now();
        // 1/360 radian per frame on a radius of 60 m is 1/6 m per frame, or 10 m in 60 frames.
        const double phi = k / 360.0;
        // The direction of travel along the circle, at right angles to the radius: at phi = 0 the
        // head is at x = 60 and faces +z.
        const Vector3 heading{float(-std::sin(phi)), 0, float(std::cos(phi))};
        transform().SetPositionAndRotation({float(60 * std::cos(phi)), 2, float(60 * std::sin(phi))}, LookRotation(heading));
        const Vector3 h = transform().Position();
        physics_->OverlapBox(h, {3, 2, 4}, transform().Rotation(), found_, Only(kPropsLayer));
        // Taken now because the next query reuses found_.
        const std::size_t box = found_.size();
        physics_->OverlapSphere(h, 30, found_, Only(kNpc));
        const std::size_t sphere = found_.size();
        if (tally.counting) {
            tally.box += static_cast<long long>(box);
            tally.sphere += static_cast<long long>(sphere);
        }
        // Stamped after the counting, so it closes both the head's own time and the logic part of
        // the frame.
        tally.headEnd[k] = Clock::now();
    }

private:
    PhysicsWorld* physics_ = nullptr;
    // A member rather than a local, so its storage can serve again in the next frame.
    std::vector<Collider*> found_;
};

// Centred at -0.5 and 1 thick, so the walking surface is at y = 0. It reaches 100 m from the
// centre along x and z.
const char* kFloor = R"({"name": "Floor", "layer": 0, "transform": {"position": [0, -0.5, 0]},
    "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})";
// Has a collider but no Rigidbody. BuildRoom puts the centre of this 1 m cube at 0.5, which rests
// it on the floor.
const char* kProp = R"({"name": "Prop", "layer": 1,
    "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
// Without friction the floor does not brake the velocity that Walk sets, and the frozen rotation
// keeps the capsule upright.
const char* kTownsperson = R"({"name": "Townsperson", "layer": 2, "components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "direction": "Y", "friction": 0}},
    {"type": "Rigidbody", "fields": {"mass": 1, "drag": 0, "useGravity": true, "freezeRotation": true}},
    {"type": "Bench.Townsperson"}]})";
const char* kHead = R"({"name": "Head", "components": [{"type": "Bench.Head"}]})";

// ----- placement: one 32-bit LCG, arithmetic in 64-bit integers and doubles ---------------------

struct Placement {
    // Parallel lists: px[i] and pz[i] belong to prop i; nx[j], nz[j] and heading0[j] to
    // townsperson j.
    std::vector<double> px, pz, nx, nz, heading0;
    int rejected = 0;
};

// Draws all random numbers from one sequence: x and z for each prop, then for each townsperson x
// and z until a free spot is found, and a heading. An added, dropped or reordered draw changes
// everything placed after it.
Placement Place() {
    std::uint64_t state = 12345;
    auto next = [&] {
        // The product stays below 2^53, so 64 bits hold it without overflow. From 12345 the first
        // state is 87628868, which gives about 0.0204 and puts prop 0 at x of about -91.123.
        state = (1664525ULL * state + 1013904223ULL) % (1ULL << 32);
        return double(state) / 4294967296.0;
    };
    Placement p;
    for (int i = 0; i < kProps; ++i) {
        p.px.push_back(next() * 190 - 95);
        p.pz.push_back(next() * 190 - 95);
    }
    // A spot is free if it is at least 1 m from every prop's centre along x or z, and at least 1 m
    // from each townsperson already placed. A prop's half width of 0.5 plus the capsule's radius
    // of 0.4 is 0.9, so nobody starts inside a prop.
    auto clear = [&](double x, double z) {
        for (int i = 0; i < kProps; ++i)
            if (std::fabs(x - p.px[i]) < 1.0 && std::fabs(z - p.pz[i]) < 1.0) return false;
        for (std::size_t m = 0; m < p.nx.size(); ++m)
            if ((x - p.nx[m]) * (x - p.nx[m]) + (z - p.nz[m]) * (z - p.nz[m]) < 1.0) return false;
        return true;
    };
    for (int j = 0; j < kTownspeople; ++j) {
        double x = 0, z = 0;
        for (;;) {
            x = next() * 190 - 95;
            z = next() * 190 - 95;
            if (clear(x, z)) break;
            // A rejected try has used up two draws, so this count also shows whether the sequence
            // was followed exactly.
            ++p.rejected;
        }
        p.nx.push_back(x);
        p.nz.push_back(z);
        p.heading0.push_back(next() * 2 * kPi);
    }
    return p;
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

// Ends the program with status 1 at the first error, so callers may use the result without a
// check.
std::shared_ptr<const Template> Parse(const char* text, const char* name) {
    LoadResult result = Templates::Parse(text, name);
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", name, result.errors.front().c_str());
        std::exit(1);
    }
    return result.value;
}

// Builds the room; returns the townspeople's objects in placement order.
std::vector<SceneObject*> BuildRoom(World& world, const Placement& p) {
    SceneObject& room = world.CreateObject("Room");
    Instantiate(world, *Parse(kFloor, "floor.json"), {.parent = &room});
    SceneObject& props = world.CreateObject("Props", &room);
    // Parsed once and instantiated 2,000 times.
    const auto prop = Parse(kProp, "prop.json");
    for (int i = 0; i < kProps; ++i)
        Instantiate(world, *prop, {.parent = &props, .position = Vector3{float(p.px[i]), 0.5f, float(p.pz[i])}});
    SceneObject& crowd = world.CreateObject("Crowd", &room);
    crowd.AddComponent<Crowd>();
    const auto person = Parse(kTownsperson, "townsperson.json");
    std::vector<SceneObject*> people;
    for (int j = 0; j < kTownspeople; ++j) {
        SceneObject& o = Instantiate(world, *person, {.parent = &crowd, .position = Vector3{float(p.nx[j]), 0.9f, float(p.nz[j])}});
        // Set before the first step, hence before Walk reads it.
        o.GetComponent<Townsperson>()->heading0 = p.heading0[j];
        people.push_back(&o);
    }
    // Created after the crowd; the split between townspeople and head times depends on the crowd
    // updating first.
    Instantiate(world, *Parse(kHead, "head.json"), {.parent = &room});
    return people;
}

// ----- report ------------------------------------------------------------------------------------

struct Stats {
    double median, p95;
};

// Takes a copy because it sorts, and needs at least one value. For 600 values the median is the
// mean of entries 299 and 300, and p95 is entry 569, the 570th smallest.
Stats Statistics(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v[static_cast<std::size_t>(std::ceil(0.95 * double(n))) - 1]};
}

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Skips the colon and the space after it. Where the file or such a line is absent the
        // result is "unknown".
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    }
    return "unknown";
}

const char* BuildType() {
#if defined(NDEBUG) && defined(__OPTIMIZE__)
    return "release (optimised, asserts off)";
#elif defined(__OPTIMIZE__)
    return "optimised with asserts on";
#else
    return "debug (unoptimised, asserts on)";
#endif
}

struct Options {
    int iterations = 10;  // Bullet's default
    int warmup = 60;
    int measured = 600;
    int threads = 0;  // job-system workers
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    // Reads flags in pairs: a last flag without a value is ignored, an unknown one is skipped with
    // its value, and a value that is not a number counts as 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        if (flag == "--iterations") o.iterations = value;
        else if (flag == "--warmup") o.warmup = value;
        else if (flag == "--measured") o.measured = value;
        else if (flag == "--threads") o.threads = value;
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Log::SetQuiet(true);
    // The types have to be registered before BuildRoom parses the templates that name them.
    RegisterPhysicsComponents();
    ComponentTypes::Register<Townsperson>();
    ComponentTypes::Register<Crowd>();
    ComponentTypes::Register<Head>();
    const Placement placement = Place();
    // These lines describe the placement before any physics runs, so two runs can be compared
    // number by number.
    std::printf("rejected tries: %d\n", placement.rejected);
    std::printf("props:        sum x = %.6f   sum z = %.6f\n", Sum(placement.px), Sum(placement.pz));
    std::printf("townspeople:  sum x = %.6f   sum z = %.6f   sum heading0 = %.6f\n", Sum(placement.nx),
                Sum(placement.nz), Sum(placement.heading0));
    std::printf("prop 0 = (%.6f, %.6f)   prop 1 = (%.6f, %.6f)\n", placement.px[0], placement.pz[0], placement.px[1],
                placement.pz[1]);
    std::printf("npc 0  = (%.6f, %.6f) heading0 %.6f\n", placement.nx[0], placement.nz[0], placement.heading0[0]);

    World world;
    world.Get<JobSystem>().SetWorkers(options.threads);
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    physics.SetGravity({0, -9.8f, 0});
    // The same length as the step passed to World::Step, for one physics step per frame.
    physics.SetFixedTimeStep(1 / 60.0f);
    physics.SetSolverIterations(options.iterations);
    const std::vector<SceneObject*> people = BuildRoom(world, placement);

    const int total = options.warmup + options.measured;
    tally.headStart.resize(total);
    tally.headEnd.resize(total);
    // One more than the frames, because a frame ends where the next begins and the last needs an
    // end too.
    std::vector<Clock::time_point> frameStart(total + 1);
    for (int k = 0; k < total; ++k) {
        tally.counting = k >= options.warmup;
        frameStart[k] = Clock::now();
        world.Step(1 / 60.0f);
    }
    frameStart[total] = Clock::now();

    std::vector<double> frame, logic, rest, rays, head;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (int k = options.warmup; k < total; ++k) {
        frame.push_back(ms(frameStart[k], frameStart[k + 1]));
        logic.push_back(ms(frameStart[k], tally.headEnd[k]));
        // Found by subtraction: everything in the frame after the head's last stamp.
        rest.push_back(frame.back() - logic.back());
        rays.push_back(ms(frameStart[k], tally.headStart[k]));
        head.push_back(ms(tally.headStart[k], tally.headEnd[k]));
    }
    const Stats f = Statistics(frame), l = Statistics(logic), r = Statistics(rest);

    int fell = 0;
    double minY = 1e9, placedX = 0, placedZ = 0;
    for (const SceneObject* o : people) {
        const Vector3 at = o->transform.Position();
        minY = std::min(minY, double(at.y));
        // The floor's top is at 0, so a body origin below -0.5 means the townsperson has left the
        // floor.
        fell += at.y < -0.5f;
    }
    // Read back from the scene, where positions are floats, so the sums can differ slightly from
    // the ones printed at the start.
    for (const SceneObject* o : world.Find("Room/Props")->Children()) {
        placedX += o->transform.Position().x;
        placedZ += o->transform.Position().z;
    }

    std::printf("gulpwood stress: median %.3f ms, p95 %.3f ms per frame (%d frames)\n", f.median, f.p95, options.measured);
    std::printf("  logic part (steps 1+2): median %.3f ms, p95 %.3f ms   [townspeople %.3f / head queries %.3f median]\n",
                l.median, l.p95, Statistics(rays).median, Statistics(head).median);
    std::printf("  rest (frame - logic: physics step, LateUpdate pass, end of frame): median %.3f ms, p95 %.3f ms\n",
                r.median, r.p95);
    std::printf("  sanity over %d measured frames (reference figures in brackets):\n", options.measured);
    std::printf("    box-overlap hits   %lld   [exact 2048; 1994 shrunk 0.04, 2089 grown 0.04]\n", tally.box);
    // 300 townspeople over 600 frames make 180,000 casts. Some start up to 95 m out and their
    // squares can carry them past the floor's edge at 100 m, where the probe finds nothing.
    std::printf("    ray A hits         %lld   [179962 of 180000 on ideal paths]\n", tally.rayA);
    std::printf("    sphere-overlap hits %lld  [13008 on ideal paths, 21.68/frame]  (%.2f/frame)\n", tally.sphere,
                double(tally.sphere) / options.measured);
    // The probe runs level at about 3.4 m while the props end at 1 m, which is why 0 is expected.
    std::printf("    ray B hits         %lld   [0 in v1]\n", tally.rayB);
    std::printf("    props as placed in the scene: sum x = %.3f, sum z = %.3f (floats); bodies %d; townspeople below "
                "y=-0.5 at end: %d (min y %.3f)\n",
                placedX, placedZ, physics.BodyCount(), fell, minY);
    std::printf("  engine: gulpwood on Bullet %d (btDiscreteDynamicsWorld, DBVT broadphase, solver iterations %d, "
                "forceUpdateAllAabbs off: fixed bodies' bounds refresh when game code moves them), fixed step "
                "1/60 s, one step per frame; the crowd casts all %d probes as one batch per frame (each job slot "
                "walks the broadphase tree with its own stack), the head's two overlaps one after the other\n",
                btGetVersion(), options.iterations, 2 * kTownspeople);
    // The count is one collider per prop, one for the floor, three components per townsperson, and
    // the crowd and head: 2,000 + 1 + 900 + 2 = 2,903.
    std::printf("  frame-loop overhead: World::Step (start queue, Update and LateUpdate passes over all %d components, "
                "sequence and delayed-call lists, hooks, destruction queue), the physics layer's pose check of every "
                "body before the step and write-back of the moving ones after it; 3 clock reads per frame\n",
                kProps + 1 + 3 * kTownspeople + 2);
    const int workers = world.Get<JobSystem>().Workers();
    std::printf("  build: %s; threads used: %d (main thread + %d job-system workers for the probes; %u hardware "
                "threads available)\n",
                BuildType(), 1 + workers, workers, std::thread::hardware_concurrency());
    std::printf("  cpu: %s\n", CpuName().c_str());
    return 0;
}

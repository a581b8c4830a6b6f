#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "platform/core/async.h"
#include "platform/core/callback.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

// Records the lifecycle steps of every component it is placed on, in one shared journal.
struct Journal {
    std::vector<std::string> steps;
};

class Probe : public Component {
public:
    explicit Probe(Journal& j, std::string tag = "p") : journal(j), tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const char* step) { journal.steps.push_back(tag + ":" + step); }
    Journal& journal;
    std::string tag;
    int updates = 0;
};

class Other : public Component {};

using Steps = std::vector<std::string>;

TEST(Core, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    SceneObject& o = world.CreateObject("o");
    Probe& p = o.AddComponent<Probe>(j);
    EXPECT_EQ(j.steps, (Steps{"p:Awake", "p:OnEnable"}));
    world.Step(0.1f);
    EXPECT_EQ(j.steps.back(), "p:Start");
    EXPECT_EQ(p.updates, 1);
    p.SetEnabled(false);
    world.Step(0.1f);
    EXPECT_EQ(p.updates, 1);
    p.SetEnabled(true);
    o.SetActive(false);
    o.SetActive(true);
    world.Destroy(o);
    EXPECT_TRUE(Ref<Probe>(&p)) << "destruction waits for the end of the frame";
    world.Step(0.1f);
    EXPECT_EQ(j.steps, (Steps{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable",
                              "p:OnDisable", "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
}

TEST(Core, InactiveObjectWakesOnFirstActivation) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>(j);
    EXPECT_TRUE(j.steps.empty());
    world.Step(0.1f);
    EXPECT_TRUE(j.steps.empty());
    parent.SetActive(true);
    EXPECT_EQ(j.steps, (Steps{"p:Awake", "p:OnEnable"}));
}

TEST(Core, RefReadsEmptyAfterDestructionAndSlotReuseDoesNotRevive) {
    World world;
    Ref<SceneObject> first(&world.CreateObject("a"));
    world.Destroy(*first);
    world.Step(0.f);
    EXPECT_FALSE(first);
    SceneObject& reused = world.CreateObject("b");  // likely the same slot
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ref<SceneObject>(&reused));
    EXPECT_FALSE(Ref<SceneObject>());
}

TEST(Core, DestroyingParentTakesChildrenAndComponents) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", &root);
    Ref<Probe> probe(&child.AddComponent<Probe>(j, "c"));
    world.Destroy(root);
    world.Step(0.f);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(j.steps.back(), "c:OnDestroy");
}

TEST(Core, DestroyOneComponentKeepsTheObject) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    SceneObject& o = world.CreateObject("o");
    Probe& p = o.AddComponent<Probe>(j);
    o.AddComponent<Other>();
    world.Destroy(p);
    world.Step(0.f);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_NE(o.GetComponent<Other>(), nullptr);
}

TEST(Core, FindFirstSkipsInactiveAndDestroyed) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    SceneObject& hidden = world.CreateObject("hidden");
    hidden.AddComponent<Probe>(j, "h");
    hidden.SetActive(false);
    EXPECT_EQ(world.FindFirst<Probe>(), nullptr);
    SceneObject& shown = world.CreateObject("shown");
    Probe& p = shown.AddComponent<Probe>(j, "s");
    EXPECT_EQ(world.FindFirst<Probe>(), &p);
    world.Destroy(shown);
    world.Step(0.f);
    EXPECT_EQ(world.FindFirst<Probe>(), nullptr);
    EXPECT_EQ(hidden.GetComponentsInChildren<Probe>(true).size(), 1u);
}

// Shapes of component for the lookups below: a base and a type derived from it, and a type
// that is also something else beside a component (its other part lies away from its start).
class Shape : public Component {};
class Square : public Shape {};
struct Labelled {
    virtual ~Labelled() = default;
    int label = 0;
};
class Sign : public Component, public Labelled {};
template <int N>
class Filler : public Component {};

// GetComponent answers as a dynamic cast would, for each object and time after time, however
// many types pass through the lookup in between.
TEST(Core, GetComponentFindsBaseAndSideTypesTimeAfterTime) {
    World world;
    SceneObject& square = world.CreateObject("square");
    SceneObject& sign = world.CreateObject("sign");
    SceneObject& crowded = world.CreateObject("crowded");
    Square& s = square.AddComponent<Square>();
    Sign& g = sign.AddComponent<Sign>();
    g.label = 7;
    [&]<int... N>(std::integer_sequence<int, N...>) { (crowded.AddComponent<Filler<N>>(), ...); }(
        std::make_integer_sequence<int, 40>{});
    Sign& last = crowded.AddComponent<Sign>();
    last.label = 9;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(square.GetComponent<Shape>(), &s);
        EXPECT_EQ(square.GetComponent<Square>(), &s);
        EXPECT_EQ(square.GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(sign.GetComponent<Shape>(), nullptr);
        ASSERT_EQ(sign.GetComponent<Labelled>(), static_cast<Labelled*>(&g));
        EXPECT_EQ(sign.GetComponent<Labelled>()->label, 7);
        ASSERT_EQ(crowded.GetComponent<Labelled>(), static_cast<Labelled*>(&last));
        EXPECT_EQ(crowded.GetComponent<Labelled>()->label, 9);
        EXPECT_EQ(crowded.GetComponent<Shape>(), nullptr);
        EXPECT_NE(crowded.GetComponent<Filler<39>>(), nullptr);
    }
}

TEST(Core, LoadSceneKeepsOnlyKeptRoots) {
    World world;
    SceneObject& kept = world.CreateObject("kept");
    world.CreateObject("child", &kept);
    world.CreateObject("gone");
    world.KeepAlive(*kept.Children()[0]);  // keeps its root
    world.LoadScene([](World& w) { w.CreateObject("fresh"); });
    world.Step(0.f);
    ASSERT_EQ(world.Roots().size(), 2u);
    EXPECT_EQ(world.Roots()[0]->name, "kept");
    EXPECT_EQ(world.Roots()[1]->name, "fresh");
    EXPECT_NE(world.Find("kept/child"), nullptr);
    EXPECT_EQ(world.Find("gone"), nullptr);
}

TEST(Core, PathsAndFind) {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    SceneObject& menu = world.CreateObject("Menu", &canvas);
    SceneObject& start = world.CreateObject("StartButton", &menu);
    EXPECT_EQ(start.Path(), "Canvas/Menu/StartButton");
    EXPECT_EQ(world.Find("Canvas/Menu/StartButton"), &start);
    EXPECT_EQ(canvas.FindChild("Menu/StartButton"), &start);
    EXPECT_EQ(world.Find("Canvas/Nope"), nullptr);
}

TEST(Core, ApplicationPauseAndQuitReachAwakeComponents) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    world.CreateObject("a").AddComponent<Probe>(j, "a");
    SceneObject& off = world.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Probe>(j, "off");
    j.steps.clear();
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationQuit();
    EXPECT_EQ(j.steps, (Steps{"a:Pause", "a:Resume", "a:Quit"}));
}

// --- transforms -------------------------------------------------------------------------------

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldQueriesFollowTheParentChain) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.transform.SetLocalPosition({10, 0, 0});
    parent.transform.SetLocalRotation(Euler(0, 90, 0));
    parent.transform.SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("child", &parent);
    child.transform.SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform.Position(), {12, 0, 0});  // forward of a 90° yaw is +X
    ExpectNear(child.transform.Forward(), {1, 0, 0});
    ExpectNear(child.transform.Right(), {0, 0, -1});
    ExpectNear(parent.transform.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.transform.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.transform.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.transform.InverseTransformVector({2, 0, 0}), {0, 0, 1});
    child.transform.SetPosition({10, 0, 4});
    ExpectNear(child.transform.LocalPosition(), {-2, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
    World world;
    SceneObject& a = world.CreateObject("a");
    a.transform.SetLocalPosition({5, 0, 0});
    a.transform.SetLocalScale({2, 2, 2});
    SceneObject& o = world.CreateObject("o");
    o.transform.SetLocalPosition({1, 1, 1});
    o.SetParent(&a, true);
    ExpectNear(o.transform.Position(), {1, 1, 1});
    ExpectNear(o.transform.LocalScale(), {0.5f, 0.5f, 0.5f});
    o.SetParent(nullptr, false);
    ExpectNear(o.transform.Position(), o.transform.LocalPosition());
    SceneObject& b = world.CreateObject("b");
    o.SetParent(&b, false);
    EXPECT_EQ(o.Parent(), &b);
    EXPECT_EQ(world.Roots().size(), 2u);
}

// The matrix from the local values up the chain, worked out afresh (no cache involved).
Matrix4 FreshLocalToWorld(const Transform& t) {
    const Matrix4 local = glm::translate(Matrix4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                          glm::scale(Matrix4(1), t.LocalScale());
    return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}

// The matrix written out is the product it stands for, to the bit, so that drawing and game
// code see the same numbers whichever way a matrix was made.
TEST(Transform, TrsMatrixIsTheProductOfItsParts) {
    struct Case {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Case cases[] = {
        {"identity", {0, 0, 0}, kIdentity, {1, 1, 1}},
        {"moved and turned", {3.25f, -7.5f, 0.125f}, Euler(30, 45, 60), {1, 1, 1}},
        {"uneven scale", {-1, 2, -3}, Euler(-80, 10, 200), {0.3f, 2.7f, 1.9f}},
        {"mirrored", {0.1f, 0.2f, 0.3f}, Euler(5, 95, -15), {-1, 1, -2.5f}},
        {"flattened", {10, 0, -10}, Euler(0, 180, 0), {1, 0, 1}},
        {"far and small", {1234.5f, -987.25f, 4321}, glm::normalize(Quaternion(0.3f, -0.5f, 0.7f, 0.1f)), {1e-3f, 2e-3f, 5e-4f}},
    };
    for (const Case& c : cases) {
        const Matrix4 product = glm::translate(Matrix4(1), c.position) * glm::mat4_cast(c.rotation) *
                                glm::scale(Matrix4(1), c.scale);
        const Matrix4 written = TrsMatrix(c.position, c.rotation, c.scale);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) EXPECT_EQ(written[column][row], product[column][row]) << c.name;
        }
    }
}

// The world values from the local values up the chain, worked out afresh (no cache involved).
Quaternion FreshRotation(const Transform& t) {
    return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 FreshLossyScale(const Transform& t) {
    return t.Parent() ? FreshLossyScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

// Each change, made after one world value below it was read (and kept), reaches that value; each
// value is read alone, in a world of its own, so that none is kept up to date by another's reads.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveIt) {
    using Values = std::vector<float>;
    const auto flat = [](const auto& v, int n) {
        Values out;
        for (int i = 0; i < n; ++i) out.push_back(v[i]);
        return out;
    };
    const auto matrix = [&](const Matrix4& m) {
        Values out;
        for (int column = 0; column < 4; ++column) {
            const Values c = flat(m[column], 4);
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    };
    struct Read {
        const char* value;
        std::function<Values(const Transform&)> kept, fresh;
    };
    const Read reads[] = {
        {"matrix", [&](const Transform& t) { return matrix(t.LocalToWorld()); },
         [&](const Transform& t) { return matrix(FreshLocalToWorld(t)); }},
        {"position", [&](const Transform& t) { return flat(t.Position(), 3); },
         [&](const Transform& t) { return flat(Vector3(FreshLocalToWorld(t)[3]), 3); }},
        {"rotation", [&](const Transform& t) { return flat(t.Rotation(), 4); },
         [&](const Transform& t) { return flat(FreshRotation(t), 4); }},
        {"scale", [&](const Transform& t) { return flat(t.LossyScale(), 3); },
         [&](const Transform& t) { return flat(FreshLossyScale(t), 3); }},
    };
    for (const Read& read : reads) {
        World world;
        SceneObject& top = world.CreateObject("top");
        SceneObject& middle = world.CreateObject("middle", &top);
        SceneObject& child = world.CreateObject("child", &middle);
        SceneObject& elsewhere = world.CreateObject("elsewhere");
        elsewhere.transform.SetLocalPosition({0, 7, 0});
        child.transform.SetLocalPosition({0, 0, 1});
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"top local position", [&] { top.transform.SetLocalPosition({3, 0, 0}); }},
            {"middle local rotation", [&] { middle.transform.SetLocalRotation(Euler(0, 90, 0)); }},
            {"top local scale", [&] { top.transform.SetLocalScale({2, 1, 2}); }},
            {"middle euler angles", [&] { middle.transform.SetLocalEulerAngles({30, 0, 0}); }},
            {"middle world position", [&] { middle.transform.SetPosition({-4, 2, 0}); }},
            {"top world rotation", [&] { top.transform.SetRotation(Euler(0, 0, 45)); }},
            {"middle under another parent, local values kept", [&] { middle.SetParent(&elsewhere, false); }},
            {"the new parent moves", [&] { elsewhere.transform.SetLocalPosition({1, 7, 1}); }},
            {"the new parent shrinks", [&] { elsewhere.transform.SetLocalScale({0.5f, 0.5f, 0.5f}); }},
            {"middle back at the root, world placement kept", [&] { middle.SetParent(nullptr, true); }},
            {"child's own position", [&] { child.transform.SetLocalPosition({0, 1, 1}); }},
            {"child's own rotation", [&] { child.transform.SetLocalRotation(Euler(10, 20, 30)); }},
        };
        for (const auto& [name, change] : changes) {
            (void)read.kept(child.transform);
            change();
            const Values kept = read.kept(child.transform), fresh = read.fresh(child.transform);
            for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_NEAR(kept[i], fresh[i], 1e-5f) << read.value << ": " << name;
        }
    }
}

TEST(Transform, SetForwardAndEulerConventions) {
    World world;
    Transform& t = world.CreateObject("o").transform;
    t.SetForward({0, 0, -1});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    // Z, then X, then Y: a roll of 90 then a yaw of 90 sends up to forward-of-yaw's left side.
    ExpectNear(Euler(0, 0, 90) * Vec3::up, {-1, 0, 0});
    ExpectNear(Euler(90, 0, 0) * Vec3::forward, {0, -1, 0});
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{80, 200, 350}, Vector3{0, 270, 45}}) {
        const Quaternion q = Euler(e);
        EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

// --- sequences and delayed calls --------------------------------------------------------------

class Sequencer : public Component {
public:
    std::vector<int> marks;
    Sequence Run() {
        marks.push_back(world().time().FrameCount());
        co_await Wait{0.25f};
        marks.push_back(world().time().FrameCount());
        co_await NextFrame();
        marks.push_back(world().time().FrameCount());
    }
    void Awake() override { RegisterMethod("Mark", [this] { marks.push_back(-world().time().FrameCount()); }); }
};

TEST(Core, SequenceWaitsInGameTimeAndEndsWithItsOwner) {
    World world;
    SceneObject& o = world.CreateObject("o");
    Sequencer& s = o.AddComponent<Sequencer>();
    world.Step(0.1f);                  // frame 1
    s.StartSequence(s.Run());          // runs to its first wait at once
    world.Run(4, 0.1f);                // frames 2..5: time 0.5 passes 0.1 + 0.25
    EXPECT_EQ(s.marks, (std::vector<int>{1, 4, 5}));

    world.time().SetTimeScale(0);
    s.marks.clear();
    s.StartSequence(s.Run());
    world.Run(10, 0.1f);
    EXPECT_EQ(s.marks.size(), 1u) << "no game time passes at scale 0";
    world.time().SetTimeScale(1);
    world.Destroy(o);
    world.Step(0.1f);  // the sequence dies with its owner, no crash, no further steps
    world.Run(5, 0.1f);
}

// A finished sequence's frame is kept for the next sequence of its size: the heap hands it to
// none of the blocks of every small size asked for meanwhile; a sequence in it runs anew.
TEST(Core, AFinishedSequencesFrameServesTheNextOne) {
    World world;
    Sequencer& s = world.CreateObject("o").AddComponent<Sequencer>();
    // Kept in a list, as the world keeps running sequences, so that no compiler places a frame
    // on the stack instead.
    std::vector<Sequence::Handle> made;
    made.push_back(s.Run().Release());
    void* first = made.back().address();
    made.back().destroy();
    std::vector<std::unique_ptr<char[]>> others;
    for (std::size_t size = 8; size <= 4096; size += 8) {
        for (int twice = 0; twice < 2; ++twice) {
            others.push_back(std::make_unique<char[]>(size));
            EXPECT_NE(others.back().get(), first) << "the kept frame was handed out for " << size << " bytes";
        }
    }
    made.push_back(s.Run().Release());
    EXPECT_EQ(made.back().address(), first);
    made.back().destroy();

    s.StartSequence(s.Run());
    world.Run(5, 0.1f);
    EXPECT_EQ(s.marks.size(), 3u) << "a sequence in a kept frame runs to its end";
}

TEST(Core, DeactivationStopsSequences) {
    World world;
    SceneObject& o = world.CreateObject("o");
    Sequencer& s = o.AddComponent<Sequencer>();
    s.StartSequence(s.Run());
    o.SetActive(false);
    o.SetActive(true);
    world.Run(10, 0.1f);
    EXPECT_EQ(s.marks.size(), 1u);
}

TEST(Core, InvokeCallsByNameAfterDelay) {
    World world;
    LogCapture log;
    Sequencer& s = world.CreateObject("o").AddComponent<Sequencer>();
    s.Invoke("Mark", 0.4f);
    s.Invoke("Missing", 0.f);
    world.Run(5, 0.1f);
    EXPECT_EQ(s.marks, (std::vector<int>{-4}));
    EXPECT_EQ(log.Count(LogLevel::Error, "no method 'Missing'"), 1);
}

// --- callbacks, random, time ------------------------------------------------------------------

struct Counter : Component {
    int hits = 0;
    void Hit(int v) { hits += v; }
};

TEST(Core, CallbackAppendsRemovesAndSkipsDeadOwners) {
    World world;
    Callback<int> cb;
    cb.Invoke(1);  // empty: nothing
    SceneObject& o = world.CreateObject("o");
    Counter& c = o.AddComponent<Counter>();
    cb.Add(&c, &Counter::Hit);
    cb.Add(&c, &Counter::Hit);
    int free = 0;
    auto id = cb.Add([&](int v) { free += v; });
    cb.Invoke(2);
    EXPECT_EQ(c.hits, 4);
    cb.Remove(&c, &Counter::Hit);
    cb.Remove(id);
    cb.Invoke(1);
    EXPECT_EQ(c.hits, 5);
    EXPECT_EQ(free, 2);
    world.Destroy(o);
    world.Step(0);
    cb.Invoke(1);  // the dead owner is skipped
    EXPECT_EQ(cb.Count(), 1);
}

// A call goes through the list as it was when it began, whatever its handlers change: one that
// removes a later handler and adds another, and one that clears the list.
TEST(Core, CallbackCallsTheListAsItWasWhenTheCallBegan) {
    Callback<> cb;
    std::string calls;
    std::uint64_t later = 0;
    cb.Add([&] {
        calls += "a";
        cb.Remove(later);
        cb.Add([&] { calls += "n"; });
    });
    later = cb.Add([&] { calls += "b"; });
    cb.Add([&] {
        calls += "c";
        if (calls.size() > 6) cb.Clear();
    });
    cb.Invoke();
    EXPECT_EQ(calls, "abc") << "the removed handler is still called, the added one waits";
    EXPECT_EQ(cb.Count(), 3);
    cb.Invoke();
    EXPECT_EQ(calls, "abcacn") << "a, c and the first added one; the second added one waits";
    cb.Invoke();
    EXPECT_EQ(calls, "abcacnacnn");
    EXPECT_TRUE(cb.Empty()) << "c cleared the list during the call";
    cb.Invoke();
    EXPECT_EQ(calls, "abcacnacnn");
}

TEST(Core, RandomRangesAndSeeding) {
    Random random;
    random.Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = random.Range(1000, 9999);
        ASSERT_GE(v, 1000);
        ASSERT_LT(v, 9999);
        first.push_back(v);
        const float f = random.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(random.Range(3, 3), 3);
    random.Seed(7);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(random.Range(1000, 9999), first[i]);
        random.Range(-1.f, 1.f);
    }
}

// A seed must play the same game in every build: the draws are pinned to values worked out by
// hand from the generator's raw output, not to what one standard library's distributions give.
TEST(Core, RandomIntegerDrawsArePinnedForASeed) {
    Random random;
    random.Seed(7);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(random.Range(0, 10));
    for (int i = 0; i < 4; ++i) draws.push_back(random.Range(-1000, 1000));
    for (int i = 0; i < 2; ++i) draws.push_back(random.Range(INT_MIN, INT_MAX));
    EXPECT_EQ(draws, (std::vector<int>{0, 2, 7, 3, 4, 9, 7, 4, 955, -384, 76, -473, 4812359, -1774923432}));
}

// Every value of a span is equally likely. A span of three quarters of the draw's range is where
// mapping draws onto it without redrawing shows most: every third value would get two draws.
// [INT_MIN, 2^30) is such a span (3 * 2^30 values).
TEST(Core, RandomIntegerRangesAreUniform) {
    Random random;
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 2}, Case{5, 8}, Case{INT_MIN, 1 << 30}}) {
        random.Seed(3);
        int buckets[3] = {};
        constexpr int kDraws = 30000;
        const int span = std::min<long long>(static_cast<long long>(c.max) - c.min, 3);
        for (int i = 0; i < kDraws; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++buckets[(static_cast<long long>(v) - c.min) % span];
        }
        for (int b = 0; b < span; ++b)
            EXPECT_NEAR(buckets[b], kDraws / span, kDraws / span / 20) << "[" << c.min << ", " << c.max << ") bucket " << b;
    }
}

TEST(Core, TimeScalesDeltaButNotUnscaled) {
    World world;
    world.time().SetTimeScale(0.5f);
    world.Step(0.2f);
    EXPECT_FLOAT_EQ(world.time().DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(world.time().UnscaledDeltaTime(), 0.2f);
    EXPECT_EQ(world.time().FrameCount(), 1);
    world.time().SetTimeScale(-3);
    EXPECT_EQ(world.time().TimeScale(), 0);
}

}  // namespace

#ifdef __linux__
TEST(Core, WorkAskedForInTurnIsDoneOnceInTheBackgroundUnlessAskedForFirst) {
    const int mine = getpriority(PRIO_PROCESS, 0);
    if (mine >= 19) GTEST_SKIP() << "this test runs at the lowest priority already";
    std::promise<void> go;
    std::promise<int> unasked;
    int runs = 0;
    const auto first = OnFirstAsk([held = go.get_future().share()] {
        held.wait();
        return getpriority(PRIO_PROCESS, 0);
    });
    const auto second = OnFirstAsk([&unasked] {
        unasked.set_value(getpriority(PRIO_PROCESS, 0));
        return 0;
    });
    const auto third = OnFirstAsk([&runs] {
        ++runs;
        return getpriority(PRIO_PROCESS, 0);
    });
    AskInTurnInBackground<int>({first, second, third});
    EXPECT_EQ(third.get(), mine) << "asked for before its turn: done at once, by the asker";
    go.set_value();
    EXPECT_GT(unasked.get_future().get(), mine) << "asked for by nobody: done in the background, at a lower priority";
    EXPECT_GT(first.get(), mine);
    EXPECT_EQ(third.get(), mine);
    EXPECT_EQ(runs, 1) << "each piece is done once";
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), mine) << "the caller's own priority is left alone";
}
#endif

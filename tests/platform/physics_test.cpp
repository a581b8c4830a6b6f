/*
 * Builds small scenes of colliders and rigidbodies, steps the world and checks what PhysicsWorld
 * answers. Queries (raycasts, sphere and box overlaps, and their batched forms) are compared with
 * positions worked out by hand or with the same queries run one by one. Simulation tests let
 * bodies fall, sleep, push or be pushed and read the result from the scene objects' transforms.
 * Changes to a collider's enabled state are expected to show in the next query at once, whereas
 * tests that move, rescale or destroy something step the world before they look. The fixture holds
 * the world and helpers that place boxes and balls of known size, so expected surfaces follow from
 * centre and half size.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/jobs/jobs.h"

using namespace engine;

namespace {

// This equals the physics step, so world.Step(kStep) runs one step of the simulation.
// FixedStepsFollowGameTime relies on that.
constexpr float kStep = 1 / 60.0f;

class Physics : public ::testing::Test {
  protected:
    // The size is the full edge length, so a box's face lies half of it from the position. Without
    // a Rigidbody the box is a fixed collider.
    SceneObject& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        SceneObject& o = world.CreateObject(name);
        o.layer = layer;
        o.transform.SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    // Its centre is half a metre down and it is 1 thick, which puts the top at y = 0.
    SceneObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // With a radius of 0.5 a ball at rest on the floor has its centre at y = 0.5.
    SceneObject& Ball(Vector3 position, float mass = 1, int layer = 0) {
        SceneObject& o = world.CreateObject("Ball");
        o.layer = layer;
        o.transform.SetPosition(position);
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        o.AddComponent<Rigidbody>().SetMass(mass);
        return o;
    }
    void Simulate(float seconds) {
        // Rounding matters because a float quotient such as 0.5 / kStep can fall just short of 30,
        // and truncation would then lose a step.
        world.Run(static_cast<int>(std::lround(seconds / kStep)), kStep);
    }
    std::vector<Collider*> BoxOverlaps(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                       LayerMask mask = kAllLayers) {
        std::vector<Collider*> found{nullptr};  // what a list held before goes
        physics.OverlapBox(center, halfExtents, rotation, found, mask);
        return found;
    }
    std::vector<Collider*> SphereOverlaps(Vector3 center, float radius, LayerMask mask = kAllLayers) {
        // The stale null must be cleared as in BoxOverlaps; if it stayed, NamesOf would
        // dereference it and size checks would count it.
        std::vector<Collider*> found{nullptr};
        physics.OverlapSphere(center, radius, found, mask);
        return found;
    }
    static std::vector<std::string> NamesOf(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (const Collider* c : found) names.push_back(c->gameObject().name);
        return names;
    }

    World world;
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
};

using Names = std::vector<std::string>;

LayerMask Only(int layer) {
    // The layer must be from 0 to 31, since shifting a 32-bit value further is undefined.
    return {1u << layer};
}

TEST_F(Physics, RaycastMissesWhatItDoesNotReachOrSee) {
    Box("Wall", {0, 0, 10}, {4, 4, 1}, 3);
    struct Case {
        const char* what;
        Vector3 direction;
        float maxDistance;
        LayerMask mask;
    };
    // The wall's near face is at z = 10 - 0.5 = 9.5. The ray that passes beside it has travelled
    // to x = 95 by that depth, far outside the wall's half width of 2.
    const Case cases[] = {
        {"pointing away", {0, 0, -1}, 100, kAllLayers},
        {"passing beside", {1, 0, 0.1f}, 100, kAllLayers},
        {"stopping short of the wall's face at 9.5", {0, 0, 1}, 9.4f, kAllLayers},
        {"wall's layer not in the mask", {0, 0, 1}, 100, Only(4)},
        {"zero direction", {0, 0, 0}, 100, kAllLayers},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(physics.Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask)) << c.what;
    // This is the counterpart to the misses: 9.6 reaches the face at 9.5, and the mask holds the
    // wall's layer 3.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 9.6f, Only(3)));
}

TEST_F(Physics, RaycastHitGivesPointNormalDistanceAndCollider) {
    SceneObject& wall = Box("Wall", {0, 1, 10}, {4, 4, 1});
    Box("Behind", {0, 1, 14}, {4, 4, 1});
    // The direction has length 2, so a distance counted in multiples of it would come out as 4.75
    // and not 9.5. The wall behind, with its face at 13.5, checks that the nearest hit is
    // returned.
    const auto hit = physics.Raycast({0.5f, 1.5f, 0}, {0, 0, 2}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f) << "metres, whatever the direction's length";
    EXPECT_EQ(hit->collider, wall.GetComponent<Collider>());
}

// The expected face at z = 5 comes out only if the parent's position and scale, the object's own
// turn and the collider's centre are all applied in the right order, so an error in any one of
// them shifts the hit.
TEST_F(Physics, ColliderFollowsItsObjectsScaleRotationAndCenter) {
    SceneObject& room = world.CreateObject("Room");
    room.transform.SetPosition({0, 0, 5});
    room.transform.SetLocalScale({2, 2, 2});
    SceneObject& shelf = world.CreateObject("Shelf", &room);
    shelf.transform.SetLocalPosition({0, 0, 1});        // world z = 7
    shelf.transform.SetLocalRotation(Euler(0, 90, 0));  // local +X is world -Z
    auto& box = shelf.AddComponent<BoxCollider>();
    box.SetCenter({0.5f, 0, 0});    // world z = 6
    box.SetSize({1, 0.5f, 0.25f});  // world depth 2: faces at z = 5 and 7
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 5, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 0.6f, 0}, {0, 0, 1}, 50))
        << "half its height, doubled, is 0.5";
}

// A busy scene for queries shared out over workers: every shape, layer and trigger, turned
// every way, with bodies that have fallen and rest on others.
class BusyPhysics : public Physics {
  protected:
    void SetUp() override {
        Floor();
        for (int i = 0; i < 600; ++i) {
            SceneObject& o = world.CreateObject("Prop " + std::to_string(i));
            // Layers repeat every 4 objects, shapes every 3, triggers every 7 and rigidbodies
            // every 5. These numbers share no factor, so each combination turns up within 4 * 3 *
            // 7 * 5 = 420 objects, and there are 600.
            o.layer = i % 4;
            o.transform.SetPosition(Point());
            // Point's y is at least -1, so adding 9 keeps the axis at 8 or more in y and normalize
            // is not given a zero vector.
            o.transform.SetRotation(glm::angleAxis(Between(0, 6), glm::normalize(Point() + Vector3{0, 9, 0})));
            Collider* shape = nullptr;
            switch (i % 3) {
                case 0: shape = &o.AddComponent<BoxCollider>(); break;
                case 1: shape = &o.AddComponent<SphereCollider>(); break;
                default: shape = &o.AddComponent<CapsuleCollider>(); break;
            }
            if (i % 7 == 0) shape->SetTrigger(true);
            if (i % 5 == 0) o.AddComponent<Rigidbody>();
        }
        // Half a second of simulation moves the bodies away from where they were created, so the
        // queries meet a broadphase that has been updated and not just filled.
        Simulate(0.5f);
    }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    // The values come from the one generator with its fixed seed. Arguments in braces are
    // evaluated left to right, so x, y and z take their draws in that order.
    Vector3 Point() { return {Between(-30, 30), Between(-1, 8), Between(-30, 30)}; }
    // Every fifth query sees all layers, the others two neighbouring ones; i = 3 gives layers 3
    // and 0.
    static LayerMask SomeLayers(int i) { return {i % 5 == 0 ? kAllLayers.bits : Only(i % 4).bits | Only((i + 1) % 4).bits}; }

    std::mt19937 random{19};
};

// Each worker walks the broadphase with its own state, so rays that miss, hit, start inside or
// are void meet exactly what they meet one after another.
TEST_F(BusyPhysics, BatchedRaycastsGiveWhatOneByOneRaycastsGive) {
    std::vector<RayQuery> rays;
    for (int i = 0; i < 3000; ++i)
        rays.push_back({.origin = Point(), .direction = Point(), .maxDistance = Between(0, 40), .mask = SomeLayers(i)});
    // Two void rays are mixed in, one without direction and one without length, because a batch
    // must skip them without shifting the results of the rays after them.
    rays[7].direction = {0, 0, 0};
    rays[8].maxDistance = 0;
    std::vector<std::optional<RaycastHit>> alone;
    // The reference answers are computed before any worker is set up, so they come from the
    // calling thread alone.
    for (const RayQuery& r : rays) alone.push_back(physics.Raycast(r.origin, r.direction, r.maxDistance, r.mask));
    const auto hits = std::count_if(alone.begin(), alone.end(), [](const auto& h) { return h.has_value(); });
    ASSERT_GT(hits, 300) << "a scene busy enough to walk deep into the tree";
    ASSERT_LT(hits, 2900);

    world.Get<JobSystem>().SetWorkers(4);
    std::vector<std::optional<RaycastHit>> batched(rays.size());
    for (int round = 0; round < 10; ++round) {
        // The slots start out holding a hit, so a ray that misses has to be cleared by the batch.
        // A batch that wrote just its hits would fail here.
        std::fill(batched.begin(), batched.end(), RaycastHit{});
        physics.RaycastBatch(rays, batched);
        for (std::size_t i = 0; i < rays.size(); ++i) {
            // The comparisons are exact, without tolerance: which thread runs a ray must not
            // change its arithmetic or the collider it picks.
            ASSERT_EQ(batched[i].has_value(), alone[i].has_value()) << "ray " << i << ", round " << round;
            if (!alone[i]) continue;
            ASSERT_EQ(batched[i]->collider, alone[i]->collider) << "ray " << i;
            ASSERT_EQ(batched[i]->distance, alone[i]->distance) << "ray " << i;
            ASSERT_EQ(batched[i]->point, alone[i]->point) << "ray " << i;
            ASSERT_EQ(batched[i]->normal, alone[i]->normal) << "ray " << i;
        }
    }
}

// Each worker tests pairs with its own collision algorithms, so boxes and spheres of every size
// find exactly what they find one after another.
TEST_F(BusyPhysics, BatchedOverlapsGiveWhatOneByOneOverlapsGive) {
    std::vector<OverlapQuery> queries;
    for (int i = 0; i < 400; ++i) {
        // Odd queries are boxes and even ones spheres. Both sets of fields are filled in, and the
        // one-by-one run below shows which of them each shape uses.
        const auto shape = i % 2 ? OverlapQuery::Shape::Box : OverlapQuery::Shape::Sphere;
        queries.push_back({.shape = shape, .center = Point(), .halfExtents = {Between(0, 4), Between(0, 2), Between(0, 4)},
                           .rotation = glm::angleAxis(Between(0, 6), glm::normalize(Point() + Vector3{0, 9, 0})),
                           .radius = Between(0, 5), .mask = SomeLayers(i)});
    }
    std::vector<std::vector<Collider*>> alone(queries.size());
    std::size_t found = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const OverlapQuery& q = queries[i];
        if (q.shape == OverlapQuery::Shape::Box)
            physics.OverlapBox(q.center, q.halfExtents, q.rotation, alone[i], q.mask);
        else
            physics.OverlapSphere(q.center, q.radius, alone[i], q.mask);
        found += alone[i].size();
    }
    ASSERT_GT(found, 400u) << "queries that find several bodies each";

    world.Get<JobSystem>().SetWorkers(4);
    // Each list starts with a null that must go, and the same lists serve all ten rounds, so the
    // batch has to replace their contents and not append.
    std::vector<std::vector<Collider*>> batched(queries.size(), std::vector<Collider*>{nullptr});
    for (int round = 0; round < 10; ++round) {
        physics.OverlapBatch(queries, batched);
        // Comparing the vectors also compares their order, so results must not depend on which
        // worker finished first.
        for (std::size_t i = 0; i < queries.size(); ++i) ASSERT_EQ(batched[i], alone[i]) << "query " << i << ", round " << round;
    }
}

TEST_F(Physics, OverlapBoxTurnedFortyFiveDegreesCoversWhatOnlyTheTurnedBoxCovers) {
    // This box is about 1.7 from the centre along the diagonal, inside the query's half length of
    // 2. The one on the axis is 1.8 away, and seen from the turned box it lies about 1.27 to the
    // side, far beyond the half width of 0.25.
    Box("OnDiagonal", {1.2f, 0, 1.2f}, {0.2f, 0.2f, 0.2f});
    Box("OnXAxis", {1.8f, 0, 0}, {0.2f, 0.2f, 0.2f});
    const Vector3 halfExtents{2, 1, 0.25f};  // long along local X
    // A turn of -45 degrees about Y takes local +X to the world's (1, 0, 1) diagonal.
    EXPECT_EQ(NamesOf(BoxOverlaps({0, 0, 0}, halfExtents, Euler(0, -45, 0))),
              (Names{"OnDiagonal"}));
    EXPECT_EQ(NamesOf(BoxOverlaps({0, 0, 0}, halfExtents, kIdentity)), (Names{"OnXAxis"}));
}

TEST_F(Physics, OverlapsSeeOnlyTheLayersOfTheMask) {
    // All three boxes are within 3 m of the origin, so nothing but the mask decides what the
    // sphere finds.
    Box("Prop", {0, 0, 0}, {1, 1, 1}, 1);
    Box("Person", {0.5f, 0, 0}, {1, 1, 1}, 2);
    Box("Ground", {0, -1, 0}, {10, 1, 10}, 0);
    EXPECT_EQ(NamesOf(SphereOverlaps({0, 0, 0}, 3, Only(1))), (Names{"Prop"}));
    EXPECT_EQ(NamesOf(SphereOverlaps({0, 0, 0}, 3, {Only(1).bits | Only(2).bits})),
              (Names{"Prop", "Person"}));
    EXPECT_EQ(NamesOf(BoxOverlaps({0, 0, 0}, {2, 0.2f, 2}, kIdentity, Only(2))),
              (Names{"Person"}));
    EXPECT_TRUE(SphereOverlaps({0, 0, 0}, 3, Only(7)).empty());
}

TEST_F(Physics, RaycastWithMaskPassesThroughOtherLayers) {
    Box("Near", {0, 0, 5}, {2, 2, 1}, 1);
    SceneObject& far = Box("Far", {0, 0, 10}, {2, 2, 1}, 2);
    // Near stands in the way with its face at 4.5. The mask has to be applied during the search:
    // taking the nearest hit and checking its layer afterwards would find nothing.
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 50, Only(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &far);
}

TEST_F(Physics, FallingBodyLandsOnTheFloor) {
    Floor();
    SceneObject& ball = Ball({0, 5, 0});
    Simulate(0.5f);
    // The exact fall is 1.23 m. Thirty steps that update the velocity before the position add up
    // to about 1.27 m, and the tolerance allows for that.
    EXPECT_NEAR(ball.transform.Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f)
        << "free fall for half a second";
    Simulate(2.5f);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.05f) << "resting on the floor's top";
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, 0, 0.05f);
}

TEST_F(Physics, SleepingBodyStaysPutUntilWoken) {
    SceneObject& ball = Ball({0, 5, 0});
    Simulate(0.2f);
    auto& body = *ball.GetComponent<Rigidbody>();
    // The ball is put to sleep in mid-air while falling. If it were still simulated it would drop
    // several metres in the next second.
    body.Sleep();
    const Vector3 where = ball.transform.Position();
    Simulate(1);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(ball.transform.Position(), where);
    EXPECT_EQ(body.Velocity(), Vec3::zero);
    body.SetVelocity({0, 1, 0});
    EXPECT_FALSE(body.IsSleeping()) << "setting a velocity wakes the body";
    // Moving up at 1 m/s gains 0.5 m while gravity takes about 1.23 m, so a body that is awake
    // again ends lower than where it slept.
    Simulate(0.5f);
    EXPECT_LT(ball.transform.Position().y, where.y);
}

TEST_F(Physics, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        Vector3 expected;  // from (6, 0, 0) on 2 kg
    };
    // On 2 kg the impulse gives 6 / 2 = 3 m/s. VelocityChange ignores the mass and gives 6. A
    // force acts for one step: 6 / 2 / 60 = 0.05 m/s.
    const Case cases[] = {
        {ForceMode::Impulse, {3, 0, 0}},
        {ForceMode::VelocityChange, {6, 0, 0}},
        {ForceMode::Force, {6 * kStep / 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneObject& ball = Ball({0, 0, 0}, 2);
        auto& body = *ball.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.AddForce({6, 0, 0}, c.mode);
        world.Step(kStep);
        EXPECT_NEAR(body.Velocity().x, c.expected.x, 1e-5f) << static_cast<int>(c.mode);
        // The new velocity already counts in the same step, so the position is the final velocity
        // times one step.
        EXPECT_NEAR(ball.transform.Position().x, c.expected.x * kStep, 1e-5f)
            << "then moves for one step";
        // The next ball starts at the same point, so this one is removed first. The step of zero
        // time gives the simulation no time to move anything.
        world.Destroy(ball);
        world.Step(0);
    }
}

TEST_F(Physics, DisabledColliderIsInvisibleToQueries) {
    SceneObject& prop = Box("Prop", {0, 0, 5}, {1, 1, 1});
    auto& collider = *prop.GetComponent<Collider>();
    // No world step follows this or the later switches, so the queries must see the change at
    // once.
    collider.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(SphereOverlaps({0, 0, 5}, 1).empty());
    collider.SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10));
    prop.SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10))
        << "an inactive object's collider is off too";
}

TEST_F(Physics, TriggersAreSeenOnlyWhenTheSettingSaysSo) {
    SceneObject& zone = Box("Zone", {0, 0, 5}, {2, 2, 2});
    zone.GetComponent<Collider>()->SetTrigger(true);
    EXPECT_TRUE(physics.queriesHitTriggers) << "the default";
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_EQ(SphereOverlaps({0, 0, 5}, 1).size(), 1u);
    // The setting is read when a query runs, so colliders that already exist are affected without
    // a step. Raycasts, sphere overlaps and box overlaps must all follow it.
    physics.queriesHitTriggers = false;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(SphereOverlaps({0, 0, 5}, 1).empty());
    EXPECT_TRUE(BoxOverlaps({0, 0, 5}, {1, 1, 1}, kIdentity).empty());
}

TEST_F(Physics, TriggerDoesNotStopAFallingBody) {
    Box("Zone", {0, 0, 0}, {4, 1, 4}).GetComponent<Collider>()->SetTrigger(true);
    SceneObject& ball = Ball({0, 3, 0});
    Simulate(1.5f);
    // The zone's underside is at -0.5 and the ball's radius is 0.5, so below -1 the ball has
    // passed through completely.
    EXPECT_LT(ball.transform.Position().y, -1);
}

TEST_F(Physics, RemovingTheRigidbodyLeavesAFixedCollider) {
    SceneObject& ball = Ball({0, 5, 0});
    Simulate(0.3f);
    // This destroys the component and not the object, so the collider has to carry on with a fixed
    // body in place of the dynamic one.
    world.Destroy(*ball.GetComponent<Rigidbody>());
    world.Step(kStep);
    // The position is read after the step that carries out the destruction, because the ball may
    // still move up to then.
    const Vector3 where = ball.transform.Position();
    Simulate(1);
    EXPECT_EQ(ball.transform.Position(), where);
    const auto hit = physics.Raycast(where + Vector3{0, 3, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit) << "the collider stays";
    EXPECT_EQ(hit->collider, ball.GetComponent<Collider>());
}

TEST_F(Physics, DestroyingAnObjectRemovesItsBody) {
    SceneObject& first = Box("First", {0, 0, 5}, {1, 1, 1});
    Ball({0, 0, 20});
    // The box has no Rigidbody and is counted all the same, so the number follows colliders and
    // not rigidbodies.
    EXPECT_EQ(physics.BodyCount(), 2);
    world.Destroy(first);
    world.Step(kStep);
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10));
    SceneObject& second = Box("Second", {0, 0, 7}, {1, 1, 1});  // takes the freed body slot
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &second);
    // The distance of 7 - 0.5 = 6.5 belongs to the second box; state left over from the first
    // would give 4.5.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
}

TEST_F(Physics, QueryResultsComeInColliderCreationOrder) {
    std::vector<SceneObject*> props;
    const Names all{"P0", "P1", "P2", "P3", "P4", "P5"};
    // The x positions run from 5 down to 0, so an order by position would come out reversed and
    // could not pass for creation order.
    for (int i = 0; i < 6; ++i) props.push_back(&Box(all[i], {float(5 - i), 0, 0}, {1, 1, 1}));
    // Taking colliders out and back in reorders Bullet's own lists, not the results.
    for (int i : {0, 3, 1}) {
        props[i]->GetComponent<Collider>()->SetEnabled(false);
        props[i]->GetComponent<Collider>()->SetEnabled(true);
    }
    EXPECT_EQ(NamesOf(SphereOverlaps({2.5f, 0, 0}, 10)), all);
    EXPECT_EQ(NamesOf(BoxOverlaps({2.5f, 0, 0}, {4, 1, 1}, kIdentity)), all);
}

TEST_F(Physics, ChurnOfCollidersLeavesEveryBodyWhereItsObjectIs) {
    std::vector<Ref<SceneObject>> objects;
    // A fixed seed makes the churn the same on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps round by definition.
    std::uint32_t seed = 7;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken. The argument n must not be 0.
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 30; ++round) {
        // Boxes 1 wide stand 3 apart, and moves go along z, so no two ever touch. Destroyed
        // objects keep their entry in the list, which keeps names and positions unique.
        const float x = 3.0f * float(objects.size());
        objects.emplace_back(&Box(std::to_string(objects.size()), {x, 0, 0}, {1, 1, 1}));
        // The pick may be an object destroyed in an earlier round, whose Ref then gives null; such
        // a round ends without a step.
        SceneObject* o = objects[next(std::uint32_t(objects.size()))].Get();
        if (!o) continue;
        switch (next(5)) {
            case 0: world.Destroy(*o); break;
            case 1: o->GetComponent<Collider>()->SetEnabled(!o->GetComponent<Collider>()->Enabled()); break;
            case 2:
                // Without gravity the new body stays where it is, so its object's position remains
                // the place to look for it.
                if (!o->GetComponent<Rigidbody>()) o->AddComponent<Rigidbody>().SetUseGravity(false);
                break;
            case 3:
                if (auto* body = o->GetComponent<Rigidbody>()) world.Destroy(*body);
                break;
            case 4: o->transform.SetPosition(o->transform.Position() + Vector3{0, 0, 1}); break;
        }
        world.Step(kStep);
    }
    int enabled = 0;
    for (const Ref<SceneObject>& ref : objects) {
        // Destroyed objects and disabled colliders have no body, so they are left out of the count
        // compared with BodyCount.
        if (!ref || !ref->GetComponent<Collider>()->Enabled()) continue;
        ++enabled;
        // A sphere of 0.1 at the object's position lies well inside its own box and far from the
        // neighbours. A body left at an old place, or one tied to the wrong object, would change
        // the names found.
        EXPECT_EQ(NamesOf(SphereOverlaps(ref->transform.Position(), 0.1f)), (Names{ref->name}));
    }
    EXPECT_EQ(physics.BodyCount(), enabled);
}

TEST_F(Physics, MovedFixedColliderIsSeenWhereGameCodePutIt) {
    SceneObject& door = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
    // The door has no Rigidbody, so its move comes from the transform alone, and the step carries
    // it over to the body. The near face is then at 8 - 0.1 = 7.9.
    door.transform.SetPosition({0, 0, 8});
    world.Step(kStep);
    const auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 7.9f, 1e-3f);
}

TEST_F(Physics, RuntimeChangesOfLayerScaleAndSizeReachTheBody) {
    SceneObject& a = Box("A", {0, 0, 10}, {1, 1, 1}, 1);
    SceneObject& b = Box("B", {3, 0, 10}, {1, 1, 1}, 1);  // the same shape as A's
    a.layer = 5;
    b.transform.SetLocalScale({1, 1, 4});  // B's near face moves from z = 9.5 to 8
    // The two boxes began with equal dimensions, so a shape that both share must not be resized in
    // place: B would then change along with A.
    a.GetComponent<BoxCollider>()->SetSize({1, 1, 3});  // A's to 8.5, and not B's
    world.Step(kStep);
    EXPECT_EQ(NamesOf(SphereOverlaps({1.5f, 0, 10}, 3, Only(5))), (Names{"A"}));
    EXPECT_EQ(NamesOf(SphereOverlaps({1.5f, 0, 10}, 3, Only(1))), (Names{"B"}));
    const auto hitA = physics.Raycast({0, 0, 0}, {0, 0, 1}, 20);
    const auto hitB = physics.Raycast({3, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hitA && hitB);
    EXPECT_NEAR(hitA->point.z, 8.5f, 1e-3f);
    EXPECT_NEAR(hitB->point.z, 8, 1e-3f);
    EXPECT_FALSE(physics.Raycast({3, 0.6f, 0}, {0, 0, 1}, 20)) << "B is still 1 high";
}

// A collider of one of four kinds, each 1 across at scale 1: 0 a box, 1 a sphere, 2 and 3 a
// capsule 2 long along Y and along X.
void AddShapeOfKind(SceneObject& o, int kind) {
    if (kind == 0) o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    if (kind == 1) o.AddComponent<SphereCollider>().SetRadius(0.5f);
    // Kinds 2 and 3 differ only in their axis, so a shape matched by radius and height alone would
    // mix them up.
    if (kind >= 2) {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2);
        capsule.SetDirection(kind == 2 ? Axis::Y : Axis::X);
    }
}

// A body shrinking and growing frame by frame (as a swallowed prop does) is hit at its size of
// that frame, for each kind of shape, while a twin that began with its shape and a body that
// shares its shape on the way keep their own sizes.
TEST_F(Physics, BodiesRescaledFrameByFrameKeepEveryBodysOwnSize) {
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE("shape kind " + std::to_string(kind));
        // All four kinds share one world and earlier bodies stay in it. The 20 m between groups
        // and 4 m between bodies keep each ray to its own target.
        const float x = 20.0f * kind;
        SceneObject* bodies[3];
        for (int i = 0; i < 3; ++i) {
            bodies[i] = &world.CreateObject("Body" + std::to_string(i));
            bodies[i]->transform.SetPosition({x + 4.0f * i, 0, 10});
            AddShapeOfKind(*bodies[i], kind);
        }
        // Body 0 passes through this same half size on its way down and up, so the two may share a
        // shape for a while and must then part without a change to this one.
        bodies[2]->transform.SetLocalScale(Vector3(0.5f));
        const auto nearFace = [&](int i) {
            const auto hit = physics.Raycast({x + 4.0f * i, 0, 0}, {0, 0, 1}, 20);
            // A miss yields 0, far from the faces near z = 9.5, so it fails the comparison instead
            // of going unnoticed.
            return hit ? hit->point.z : 0.0f;
        };
        constexpr float kNear = 0.01f;  // rays meet small capsules up to 6 mm early; sizes here differ by 50 mm
        // The sizes go down and back up to 1, where body 0 meets its twin's size again. At 0.7,
        // for example, the near face is at 10 - 0.35 = 9.65.
        for (const float scale : {1.0f, 0.9f, 0.7f, 0.5f, 0.6f, 0.8f, 1.0f}) {
            bodies[0]->transform.SetLocalScale(Vector3(scale));
            world.Step(kStep);
            EXPECT_NEAR(nearFace(0), 10 - 0.5f * scale, kNear) << "at scale " << scale;
            EXPECT_NEAR(nearFace(1), 9.5f, kNear) << "the twin, with body 0 at scale " << scale;
            EXPECT_NEAR(nearFace(2), 9.75f, kNear) << "the half-size one, with body 0 at scale " << scale;
        }
    }
}

// A shape its last body let go of is kept for the next size no body has: the body that takes
// it, and one of another kind or axis that must not, are hit exactly as the same bodies alone
// in a fresh world, ray for ray across their outline.
TEST(PhysicsShapes, AKeptShapeServesANewSizeAsANewShapeWould) {
    const auto place = [](World& w, const char* name, int kind, Vector3 at, float scale) -> SceneObject& {
        SceneObject& o = w.CreateObject(name);
        o.transform.SetPosition(at);
        o.transform.SetLocalScale(Vector3(scale));
        // The shape is added after the scale is set, so the collider is created at its final size
        // and asks for no shape at scale 1 on the way.
        AddShapeOfKind(o, kind);
        return o;
    };
    // Where rays along +Z over a 1.6 x 2.4 grid about `at` meet the body there (0: a miss).
    const auto outline = [](PhysicsWorld& physics, Vector3 at) {
        std::vector<float> hits;
        // The grid is 9 by 13 rays, 0.2 apart. It reaches beyond the larger shapes, so misses
        // around the edge describe the outline as much as the hits do.
        for (int i = -4; i <= 4; ++i) {
            for (int j = -6; j <= 6; ++j) {
                const Vector3 from = at + Vector3{0.2f * i, 0.2f * j, -8};
                const auto hit = physics.Raycast(from, {0, 0, 1}, 16);
                // Rounding to millimetres lets the two lists be compared exactly. The bodies are
                // around z = 10, so 0 cannot be mistaken for a hit.
                hits.push_back(hit ? std::round(hit->point.z * 1000) / 1000 : 0.0f);
            }
        }
        return hits;
    };
    for (int kind = 0; kind < 4; ++kind) {
        // For kind 2 the other is kind 3, the same capsule along another axis, which is the
        // closest mismatch of all.
        const int other = (kind + 1) % 4;
        SCOPED_TRACE("shape kind " + std::to_string(kind) + ", other kind " + std::to_string(other));
        World world;
        PhysicsWorld& physics = world.Get<PhysicsWorld>();
        SceneObject& leaving = place(world, "Leaving", kind, {0, 0, 10}, 1);
        // The twin still uses the full-size shape, so when Leaving shrinks it needs a shape of its
        // own instead of changing the shared one.
        place(world, "Twin", kind, {4, 0, 10}, 1);
        world.Step(kStep);
        leaving.transform.SetLocalScale(Vector3(0.7f));  // a shape of its own
        world.Step(kStep);
        leaving.GetComponent<Collider>()->SetEnabled(false);  // let go of, and kept
        world.Step(kStep);
        // The unlike body is created first, so the kept shape is available while a body asks that
        // it does not fit. The Taker, of the right kind but a new size, comes after it.
        place(world, "Other", other, {8, 0, 10}, 0.6f);
        place(world, "Taker", kind, {12, 0, 10}, 0.8f);
        world.Step(kStep);

        // No shape has been given up in this world, so its bodies show what freshly built shapes
        // look like to the same rays.
        World fresh;
        PhysicsWorld& alone = fresh.Get<PhysicsWorld>();
        place(fresh, "Other", other, {8, 0, 10}, 0.6f);
        place(fresh, "Taker", kind, {12, 0, 10}, 0.8f);
        place(fresh, "Twin", kind, {4, 0, 10}, 1);
        fresh.Step(kStep);
        for (const float x : {4.0f, 8.0f, 12.0f}) {
            EXPECT_EQ(outline(physics, {x, 0, 10}), outline(alone, {x, 0, 10})) << "the body at x = " << x;
        }
        EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20)) << "the body that left is gone";
    }
}

TEST_F(Physics, GameCodeTurningADynamicBodyKeepsTheTurn) {
    Floor();
    SceneObject& walker = world.CreateObject("Walker");
    walker.transform.SetPosition({0, 0.9f, 0});
    auto& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Without friction the floor does not slow the walker, so 2 m/s for half a second should take
    // it to x = 1.
    capsule.SetFriction(0);
    auto& body = walker.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true);
    // The turn is written to the transform while the body is dynamic. The simulation writes its
    // own pose back to the object, so it must take over this turn first or the old one would
    // return.
    walker.transform.SetForward({1, 0, 0});
    body.SetVelocity({2, 0, 0});
    Simulate(0.5f);
    EXPECT_NEAR(walker.transform.Forward().x, 1, 1e-4f);
    EXPECT_NEAR(walker.transform.Position().x, 1, 0.05f);
    EXPECT_NEAR(walker.transform.Position().y, 0.9f, 0.02f);
}

TEST_F(Physics, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    Floor();
    SceneObject& ball = Ball({0, 0.5f, 0});
    ball.GetComponent<Collider>()->SetFriction(0);
    SceneObject& pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto& body = pusher.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    for (int frame = 0; frame < 60; ++frame) {
        // The object moves 0.05 per frame, 60 times, from -2 to 1. Its front face ends at 1.5, so
        // a ball of radius 0.5 pushed ahead of it is at about 2.
        pusher.transform.SetPosition(pusher.transform.Position() + Vector3{0.05f, 0, 0});
        world.Step(kStep);
    }
    EXPECT_NEAR(pusher.transform.Position().x, 1, 1e-4f) << "Bullet does not move a kinematic body";
    EXPECT_NEAR(pusher.transform.Position().y, 0.5f, 1e-4f) << "nor lets it fall";
    EXPECT_GT(ball.transform.Position().x, 1.9f) << "pushed ahead of the pusher's face at 1.5";
    // The ray from above checks the body itself: it must have travelled with the object, not just
    // the transform.
    const auto hit = physics.Raycast({1, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &pusher);
}

TEST_F(Physics, LayersThatDoNotCollidePassThroughEachOther) {
    Floor();
    // The pair is set as (0, 4) and asked for as (4, 0) below, so the rule has to hold in both
    // directions.
    physics.SetLayerCollision(0, 4, false);
    EXPECT_FALSE(physics.LayersCollide(4, 0));
    SceneObject& ghost = Ball({0, 2, 0}, 1, 4);
    // This ball shares the floor's layer 0 and still lands, which shows that turning off one pair
    // leaves the others alone.
    SceneObject& ball = Ball({3, 2, 0}, 1, 0);
    Simulate(1.5f);
    EXPECT_LT(ghost.transform.Position().y, -2);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.05f);
}

TEST_F(Physics, FixedStepsFollowGameTime) {
    SceneObject& ball = Ball({0, 0, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    world.Step(2 * kStep);
    EXPECT_NEAR(ball.transform.Position().x, 2 * kStep, 1e-5f) << "two steps in a long frame";
    // Time shorter than a step is saved up: nothing moves after the first half, and the second
    // half completes a step.
    world.Step(kStep / 2);
    EXPECT_NEAR(ball.transform.Position().x, 2 * kStep, 1e-5f) << "half a step waits";
    world.Step(kStep / 2);
    EXPECT_NEAR(ball.transform.Position().x, 3 * kStep, 1e-5f);
    // One second is worth 60 steps, but three are run, which takes the ball from 3 to 6 steps of
    // travel and bounds the work a slow frame can cause.
    world.Step(1);
    EXPECT_NEAR(ball.transform.Position().x, 6 * kStep, 1e-5f)
        << "a stalled frame runs at most three steps";
    // Physics counts scaled game time, so at a scale of 0 a full frame adds nothing towards the
    // next step.
    world.time().SetTimeScale(0);
    world.Step(kStep);
    EXPECT_NEAR(ball.transform.Position().x, 6 * kStep, 1e-5f) << "frozen game time, frozen bodies";
}

TEST_F(Physics, ComponentsLoadFromTemplates) {
    // The capsule is 1.8 high and starts at y = 3, so standing on the floor puts its centre at
    // 0.9. Frozen rotation keeps it upright, which that height depends on.
    const char* kPerson = R"({
        "name": "Person", "layer": 2, "transform": {"position": [0, 3, 0]},
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "direction": "Y", "friction": 0}},
            {"type": "Rigidbody", "fields": {"mass": 70, "freezeRotation": true, "drag": 0}}
        ]
    })";
    LoadResult person = Templates::Parse(kPerson, "person.json");
    ASSERT_TRUE(person) << (person.errors.empty() ? "" : person.errors.front());
    Floor();
    SceneObject& p = Instantiate(world, *person.value);
    EXPECT_FLOAT_EQ(p.GetComponent<Rigidbody>()->Mass(), 70);
    Simulate(2);
    EXPECT_NEAR(p.transform.Position().y, 0.9f, 0.03f);
    // The overlap with a mask of layer 2 alone also shows that the layer given in the template
    // reached the body.
    EXPECT_EQ(NamesOf(SphereOverlaps(p.transform.Position(), 0.1f, Only(2))),
              (Names{"Person"}));
}

TEST_F(Physics, BadMassIsReportedAndReplaced) {
    LogCapture log;
    SceneObject& ball = Ball({0, 0, 0}, 0);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    // An impulse of 2 gives 2 m/s only if the mass is taken as 1 kg, and the velocity is read back
    // without a step in between.
    body.AddForce({2, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().x, 2, 1e-5f) << "moves as 1 kg";
    EXPECT_FLOAT_EQ(body.Mass(), 1);
    // The message must appear once, although the body is used several times after the bad value
    // was set.
    EXPECT_EQ(
        log.Count(LogLevel::Error, "PHYSICS: 'Ball' has a Rigidbody of mass 0; it moves as 1 kg"),
        1);
}

TEST_F(Physics, MeshColliderUsesTheBoundsOfItsMeshes) {
    // The source is static and so shared by all worlds in the process. It answers by object name
    // here, and the empty optional means that an object has no mesh to measure.
    MeshCollider::SetBoundsSource([](const SceneObject& o) -> std::optional<MeshCollider::Bounds> {
        if (o.name != "Table") return std::nullopt;
        return MeshCollider::Bounds{.center = {0, 0.4f, 0}, .size = {2, 0.8f, 1}};
    });
    LogCapture log;
    SceneObject& table = world.CreateObject("Table");
    table.AddComponent<MeshCollider>();
    SceneObject& lamp = world.CreateObject("Lamp");
    lamp.transform.SetPosition({10, 0, 0});
    lamp.AddComponent<MeshCollider>();
    // Clearing the source keeps it from leaking into other tests. The checks below still pass, so
    // the table's bounds must have been fetched by now.
    MeshCollider::SetBoundsSource(nullptr);

    const auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    // The table's bounds are centred at 0.4 and are 0.8 high, which puts the top at 0.8.
    EXPECT_NEAR(hit->point.y, 0.8f, 1e-3f);
    // The lamp without bounds gets a warning and no body, so the table's is the only one counted.
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "PHYSICS: 'Lamp' has a MeshCollider but no mesh bounds"),
              1);
}

}  // namespace

/*
 * Checks how a townsperson moves: walking between points with rests, panicking away from a head,
 * jumping off edges, freezing before obstacles, squashing on state changes and being removed far
 * below the ground. Tests lay slabs, spawn a townsperson and advance the world frame by frame,
 * reading state, speed and position. Walk points come from rays that need ground, so most tests on
 * a floor step once after spawning before they rely on them. StepUntil and Resting bring a
 * townsperson to a known moment, and fixed random seeds repeat a walk where a test depends on the
 * exact frame.
 */
#include "crowd/npc_mover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "crowd/crowd_scene.h"
#include "platform/core/time.h"
#include "props/prop.h"
#include "support/debug_lines_probe.h"

using namespace engine;

namespace {

class NPCMoverTest : public CrowdScene {
  protected:
    /// Steps until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    bool StepUntil(F done, float seconds) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame, and one met by the final step still counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    /// Walks a townsperson of three walk points into its first rest.
    NPCMover& Resting() {
        Floor();
        NPCMover& npc = Spawn({0, 0, 0});
        // A new townsperson is Idle, so without this step to start the walk the wait below would
        // end at once, before any arrival.
        Step();
        EXPECT_EQ(npc.Points().size(), 3u);
        EXPECT_TRUE(StepUntil([&] { return npc.State() == NPCState::Idle; }, 5));
        return npc;
    }
};

TEST_F(NPCMoverTest, StaysIdleWhileNoRayFindsGroundAndTriesAgainEachFrame) {
    Slab({0, -0.5f, 0}, {40, 1, 40}, GameLayers::Furniture);  // a floor that is no walking ground
    NPCMover& npc = Spawn({0, 0, 0});
    Step(30);
    EXPECT_EQ(npc.State(), NPCState::Idle);
    EXPECT_TRUE(npc.Points().empty());
    EXPECT_EQ(npc.transform().LocalScale(), Vector3(1, 1, 1)) << "no state change, no squash";

    Floor();
    Step();
    EXPECT_EQ(npc.State(), NPCState::Walk) << "the next frame's rays find the new ground";
    EXPECT_EQ(npc.Points().size(), 3u);
    EXPECT_FLOAT_EQ(npc.Speed(), 2.5f);
}

// The debug view, in red: a sphere of radius 1 about each walk point, and the obstacle ray from
// 2.5 units above the feet to 3.5 units ahead.
TEST_F(NPCMoverTest, TheDebugViewShowsWalkPointsAndTheObstacleRayInRed) {
    const Color red{1, 0, 0, 1};
    Floor();
    NPCMover& npc = Spawn({0, 0, 0}, 90);
    DebugLinesProbe& probe = world.CreateObject("Probe").AddComponent<DebugLinesProbe>();
    Step(2);
    ASSERT_EQ(npc.Points().size(), 3u);
    const std::vector<DebugLine> lines = probe.InColor(red);
    for (const Vector3& point : npc.Points()) {
        // A segment belongs to the sphere when both of its ends lie at distance 1 from the point,
        // whichever way the sphere is divided up.
        const long around = std::count_if(lines.begin(), lines.end(), [&](const DebugLine& l) {
            return std::abs(glm::distance(l.from, point) - 1) < 1e-4f && std::abs(glm::distance(l.to, point) - 1) < 1e-4f;
        });
        EXPECT_GE(around, 24) << "a wire sphere about each walk point";
    }
    // Drawn in the frame step, before the physics step moved the walker on by a step's walk.
    const Transform& t = npc.transform();
    const Vector3 eye = t.Position() + 2.5f * t.Up();
    const long rays = std::count_if(lines.begin(), lines.end(), [&](const DebugLine& l) {
        // The slack of 0.1 covers the walk made since drawing: 2.5 units a second is about 0.04
        // units in a sixtieth of a second.
        return glm::distance(l.from, eye) < 0.1f && glm::distance(l.to, eye + 3.5f * t.Forward()) < 0.1f;
    });
    EXPECT_EQ(rays, 1);
}

TEST_F(NPCMoverTest, WithOneWalkPointWalksThereAndStaysIdleForGood) {
    Floor();
    NPCMover& npc = Spawn({0, 0, 0});
    // Picks the point at once, with no frame run, so it can be read on the next lines.
    npc.SetPoints(1);
    ASSERT_EQ(npc.Points().size(), 1u);
    const Vector3 point = npc.Points()[0];

    // StepUntil looks before it steps, so this wait relies on SetPoints having already started the
    // walk.
    ASSERT_TRUE(StepUntil([&] { return npc.State() == NPCState::Idle; }, 5));
    EXPECT_LT(glm::distance(npc.transform().Position(), point), 0.5f);
    const Vector3 stop = npc.transform().Position();
    // Eight seconds outlast the longest rest of six, so a walk to a next point would have begun
    // within this loop.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        ASSERT_EQ(npc.State(), NPCState::Idle) << "frame " << frame;
    }
    EXPECT_EQ(npc.Speed(), 0);
    EXPECT_EQ(npc.Points().size(), 1u);
    EXPECT_LT(glm::distance(npc.transform().Position(), stop), 0.05f);
    EXPECT_EQ(AnimatorOf(npc).GetFloat("Speed"), 0);
}

TEST_F(NPCMoverTest, VisitsThreePointsInTurnWithARestOfOneToSixSecondsAtEach) {
    Floor();
    NPCMover& npc = Spawn({0, 0, 0});
    struct Arrival {
        int index;
        double time;
    };
    std::vector<Arrival> arrivals;
    std::vector<double> restEnds;
    NPCState last = npc.State();
    for (int frame = 0; frame < 60 * 40 && arrivals.size() < 4; ++frame) {
        Step();
        const NPCState now = npc.State();
        // States are compared across one frame, so an arrival is recorded once, in the frame where
        // Walk turns to Idle, and not again while the rest goes on.
        if (last == NPCState::Walk && now == NPCState::Idle) {
            arrivals.push_back({npc.CurrentPointIndex(), world.time().Now()});
            EXPECT_LT(
                glm::distance(npc.transform().Position(), npc.Points()[npc.CurrentPointIndex()]),
                0.5f);
        }
        // The first change from Idle to Walk, just after spawning, ends no rest; it is left out
        // because nothing has been reached yet.
        if (last == NPCState::Idle && now == NPCState::Walk && !arrivals.empty())
            restEnds.push_back(world.time().Now());
        if (now == NPCState::Idle && !arrivals.empty()) {
            EXPECT_EQ(npc.Speed(), 0) << "resting at frame " << frame;
        }
        last = now;
    }
    ASSERT_EQ(arrivals.size(), 4u);
    // A fourth arrival can only follow the end of the third rest, so three ends must be on record,
    // paired by index with the first three arrivals.
    ASSERT_GE(restEnds.size(), 3u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(arrivals[i].index, static_cast<int>(i % 3)) << "arrival " << i;
    for (std::size_t i = 0; i < 3; ++i) {
        const double rest = restEnds[i] - arrivals[i].time;
        EXPECT_GE(rest, 1.0 - 1e-3) << "rest " << i;
        EXPECT_LE(rest, 6.0 + 2 * kDt + 1e-3) << "rest " << i << " (and the frame it waits for)";
    }
}

// Calls StartPanic from its frame step, after the townsperson's (it is created later), in
// every frame from game time `fireAt` on, as the tree does while its head is near.
class PanicProbe : public Component {
    GW_COMPONENT(PanicProbe, "TestPanicProbe")
    Ref<NPCMover> target;
    Vector3 from{0, 0, 0};
    // Far beyond the length of a test, so the probe stays quiet until a test sets a time.
    double fireAt = 1e9;
    void Update() override {
        // The small slack keeps rounding in the summed clock from delaying the call by a frame.
        // The reference turns false once its townsperson is destroyed, which ends the calls.
        if (world().time().Now() + 1e-6 >= fireAt && target) target->StartPanic(from);
    }
};

class NPCMoverPanicInRestTest : public NPCMoverTest {
  protected:
    /// Frames from a townsperson's spawn to its first arrival at a walk point.
    int FirstArrival(Vector3 at) {
        // The same seed and place give the same points and walk, so a second townsperson spawned
        // this way arrives in the same frame.
        world.random().Seed(11);
        NPCMover& npc = Spawn(at);
        for (int frame = 1; frame < 60 * 20; ++frame) {
            Step();
            // Idle alone would also match a townsperson that has not found its points yet.
            if (npc.State() == NPCState::Idle && !npc.Points().empty()) {
                // Removed, with a frame for it to take effect, so that it is not standing in the
                // way of the repeat.
                world.Destroy(npc.gameObject());
                Step();
                return frame;
            }
        }
        ADD_FAILURE() << "never arrived";
        return 0;
    }
    void ExpectRunsFor(NPCMover& npc, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
            Step();
            // A failed ASSERT here leaves this helper only; the calling test goes on with its next
            // line.
            ASSERT_EQ(npc.State(), NPCState::Panic) << "frame " << frame;
        }
    }
};

TEST_F(NPCMoverPanicInRestTest, APanicDuringARestStopsItOnTheNextFrame) {
    NPCMover& npc = Resting();
    npc.StartPanic(npc.transform().Position() + Vector3(0, 0, -3));
    // Seven seconds are longer than any rest, so a wait left running would end in this time and
    // change the state.
    ExpectRunsFor(npc, 7);
    EXPECT_FLOAT_EQ(npc.Speed(), 5);
    // Seven seconds at 5 units a second make about 35 units; 20 leaves room for where it rested
    // and for getting up to speed.
    EXPECT_GT(npc.transform().Position().z, 20) << "ran away from the head, 5 units a second";
}

// The hardest frame: the rest's wait runs out in the very frame the first panic comes, after
// the townsperson's own frame step. The rest's length is the first draw of a known seed.
TEST_F(NPCMoverPanicInRestTest, APanicInTheFrameTheRestRunsOutStillStopsIt) {
    Floor();
    const int arrival = FirstArrival({0, 0, 0});
    constexpr std::uint32_t kRestSeed = 99;
    world.random().Seed(kRestSeed);
    // Draws the rest's length in advance: reseeding with kRestSeed just before the arrival frame
    // makes the townsperson draw the same value, as long as its rest is the first draw in that
    // frame.
    const float rest = world.random().Range(1.0f, 6.0f);
    const float framesOfRest = rest / kDt;
    // A rest of 180.6 frames passes, one of 180.02 does not: so close to a frame's edge, rounding
    // could move the end of the rest into the neighbouring frame.
    ASSERT_GT(framesOfRest - std::floor(framesOfRest), 0.05f)
        << "pick a seed whose rest ends well inside a frame";
    ASSERT_LT(framesOfRest - std::floor(framesOfRest), 0.95f);

    world.random().Seed(11);
    NPCMover& npc = Spawn({0, 0, 0});
    // Stops one frame before the arrival, so that the new seed is in place when the rest is drawn
    // but has no effect on the walk.
    Step(arrival - 1);
    world.random().Seed(kRestSeed);
    Step();
    ASSERT_EQ(npc.State(), NPCState::Idle) << "arrived in the same frame as before";
    PanicProbe& probe = world.CreateObject("Probe").AddComponent<PanicProbe>();
    probe.target = &npc;
    probe.from = npc.transform().Position() + Vector3(0, 0, -3);
    probe.fireAt = world.time().Now() + rest;
    // Leaves the loop while the next frame is still to come, the first one whose time reaches
    // fireAt. The first step of ExpectRunsFor is then the frame in which the rest runs out and the
    // panic arrives.
    while (world.time().Now() + kDt + 1e-6 < probe.fireAt) {
        Step();
        ASSERT_EQ(npc.State(), NPCState::Idle) << "resting";
    }
    ExpectRunsFor(npc, 8);
}

// Furniture between a walker and its next point would hold it there for good: after a second
// without headway it gives the point up, rests, and walks on to the point after.
TEST_F(NPCMoverTest, AWalkerHeldBackByFurnitureGivesThePointUpAfterASecond) {
    NPCMover& npc = Resting();
    // Wraps round the three points: after index 2 comes 0.
    const int blocked = (npc.CurrentPointIndex() + 1) % 3;
    const Vector3 from = npc.transform().Position();
    const Vector3 to = npc.Points()[blocked];
    ASSERT_GT(glm::distance(Flat(from), Flat(to)), 1.5f) << "room for a wall between them";
    // Raised by 1 with a height of 2, the wall stands on the floor and stays below the eye height
    // of 2.5. It is 6 wide and only 0.3 thick.
    SceneObject& wall = Slab((from + to) * 0.5f + Vector3(0, 1, 0), {6, 2, 0.3f}, GameLayers::Furniture);
    // Turns the thin side along the path, so that the 6 units of width lie across it.
    wall.transform.SetRotation(LookRotation(Flat(to - from)));
    // Seven seconds cover the longest rest of six.
    ASSERT_TRUE(StepUntil([&] { return npc.State() == NPCState::Walk; }, 7));
    ASSERT_EQ(npc.CurrentPointIndex(), blocked);
    ASSERT_TRUE(StepUntil([&] { return npc.State() == NPCState::Idle; }, 3)) << "it gave up";
    EXPECT_GT(glm::distance(npc.transform().Position(), to), 0.5f) << "it never got there";
    ASSERT_TRUE(StepUntil([&] { return npc.State() == NPCState::Walk; }, 7));
    EXPECT_EQ(npc.CurrentPointIndex(), (blocked + 1) % 3) << "and walks on to the next point";
}

TEST_F(NPCMoverTest, StartPanicFacesAwayFromTheHeadAtFullSpeed) {
    Floor();
    NPCMover& npc = Spawn({0, 0, 0});
    Step();
    const Vector3 start = npc.transform().Position();
    npc.StartPanic(start + Vector3(3, 2, 4));
    EXPECT_NEAR(glm::distance(npc.transform().Forward(), glm::normalize(Vector3(-3, -2, -4))), 0,
                1e-4)
        << "straight away from the head, height included";
    // A second panic while already running aims the townsperson again. The offset (3, 0, 4) has
    // length 5, so the new facing is (-0.6, 0, -0.8).
    npc.StartPanic(start + Vector3(3, 0, 4));
    EXPECT_EQ(npc.State(), NPCState::Panic);
    EXPECT_FLOAT_EQ(npc.Speed(), 5);
    EXPECT_NEAR(glm::distance(npc.transform().Forward(), Vector3(-0.6f, 0, -0.8f)), 0, 1e-4);
    EXPECT_TRUE(npc.GetComponent<NPCAnimatorControler>()->Panicked());
    Simulate(1);
    EXPECT_NEAR(glm::length(Flat(npc.transform().Position() - start) - Vector3(-3, 0, -4)), 0, 0.5f)
        << "one second of running at 5 units a second";
}

TEST_F(NPCMoverTest, AnObstacleAheadFreezesTheRunnerAndPanicNoLongerReachesIt) {
    Floor();
    // The near face is at z = 2.5 and the slab reaches from y = 0 to 4, so a ray at height 2.5 and
    // 3.5 long meets it in the first frame of running.
    Slab({0, 2, 3}, {4, 4, 1}, GameLayers::Furniture);
    NPCMover& npc = Spawn({0, 0, 0});
    Step();
    npc.StartPanic({0, 0, -5});
    Step();
    ASSERT_EQ(npc.State(), NPCState::Fear);
    EXPECT_EQ(npc.Speed(), 0);
    EXPECT_TRUE(npc.GetComponent<NPCAnimatorControler>()->Frightened());
    const Vector3 facing = npc.transform().Forward();
    // Lets the squash from entering Fear, 0.34 s long, run out, so that the scale read next is at
    // rest and any new squash would show.
    Simulate(0.5f);
    const Vector3 scale = npc.transform().LocalScale();

    npc.StartPanic({5, 0, 0});
    EXPECT_EQ(npc.State(), NPCState::Fear);
    EXPECT_EQ(npc.transform().Forward(), facing);
    EXPECT_EQ(npc.Speed(), 0);
    Step();
    EXPECT_EQ(npc.transform().LocalScale(), scale) << "no squash";
    Simulate(1);
    EXPECT_EQ(AnimatorOf(npc).CurrentState().name, "Cower");
}

TEST_F(NPCMoverTest, AtAnEdgeTheRunnerJumpsWithItsParachuteAndANewPanicRunsAgain) {
    Slab({0, -0.5f, 0}, {6, 1, 6});  // ends 3 units out
    NPCMover& npc = Spawn({0, 0, 1});
    Step();
    npc.StartPanic({0, 0, -2});
    ASSERT_TRUE(StepUntil([&] { return npc.State() != NPCState::Panic; }, 2));
    EXPECT_EQ(npc.State(), NPCState::Fly);
    // Started at z = 1, so it ran on towards the edge at z = 3 before it jumped.
    EXPECT_GT(npc.transform().Position().z, 1.5f);
    EXPECT_EQ(npc.Speed(), 0);
    Simulate(1);
    EXPECT_NEAR(glm::distance(ParachuteOf(npc).LocalScale(), Vector3(1, 1, 1)), 0, 1e-3)
        << "open after 1 s";
    EXPECT_EQ(AnimatorOf(npc).CurrentState().name, "Float");

    // Flying, unlike Fear, can be broken off by a new panic; the head is on the +x side, so it
    // turns to -x.
    npc.StartPanic(npc.transform().Position() + Vector3(1, 0, 0));
    EXPECT_EQ(npc.State(), NPCState::Panic);
    EXPECT_FLOAT_EQ(npc.Speed(), 5);
    EXPECT_NEAR(glm::distance(npc.transform().Forward(), Vector3(-1, 0, 0)), 0, 1e-4);
}

// The impulse of a jump, read from the body's velocity in the frame after it: forward times the
// jump force across, twice the jump force up, divided by the mass, plus one frame of gravity
// (the body's drag is taken off so that the velocity shows the impulse alone).
TEST_F(NPCMoverTest, AJumpPushesForwardByTheJumpForceAndUpByTwiceIt) {
    NPCMover& npc = Spawn({0, 10, 0}, 90);  // in the air, facing +x
    Step();
    Rigidbody& body = *npc.GetComponent<Rigidbody>();
    body.SetDrag(0);
    // The first step has already given the body a frame of falling; clearing it leaves the jump
    // and one frame of gravity.
    body.SetVelocity(Vec3::zero);
    npc.Jump();
    Step();
    const float perMass = npc._jumpForce / body.Mass();
    const Vector3 expected{perMass, 2 * perMass - 9.8f * kDt, 0};
    EXPECT_LT(glm::distance(body.Velocity(), expected), 0.02f)
        << body.Velocity().x << ", " << body.Velocity().y << ", " << body.Velocity().z;
}

TEST_F(NPCMoverTest, EdgeAndObstacleInOneFrameEndInFearAfterTheJump) {
    Slab({0, -0.5f, 0}, {6, 1, 6});
    // Covers y from 2 to 3 and z from 4.5 to 5.5. From z = 2.5 the ray reaches z = 6, so it hits
    // the slab 2 units ahead while the floor ends only half a unit ahead.
    Slab({0, 2.5f, 5}, {4, 1, 1}, GameLayers::Furniture);  // hangs past the edge at eye height
    NPCMover& npc = Spawn({0, 0, 2.5f});
    Step();
    npc.StartPanic({0, 0, 0});
    Step();
    EXPECT_EQ(npc.State(), NPCState::Fear);
    EXPECT_EQ(npc.Speed(), 0);
    // Fear is the final state, yet the parachute still opens, which shows that the jump came first
    // and was not undone.
    Simulate(1);
    EXPECT_NEAR(glm::distance(ParachuteOf(npc).LocalScale(), Vector3(1, 1, 1)), 0, 1e-3)
        << "the jump was made";
    EXPECT_EQ(AnimatorOf(npc).CurrentState().name, "Cower");
}

class NPCMoverFallTest : public NPCMoverTest, public ::testing::WithParamInterface<NPCState> {};

TEST_P(NPCMoverFallTest, BelowMinusOneHundredTheTownspersonIsRemoved) {
    // One unit above the limit and with nothing below, so it falls past -100 soon whatever its
    // state.
    NPCMover& npc = Spawn({0, -99, 0});
    npc.SetState(GetParam());
    const Ref<SceneObject> person = &npc.gameObject();
    // Ends on an early removal too, so that the check below can tell it from a townsperson that is
    // merely past the limit.
    ASSERT_TRUE(StepUntil([&] { return !person || person->transform.Position().y < -100; }, 10));
    EXPECT_TRUE(person) << "still there in the frame it passes the limit";
    Step();
    EXPECT_FALSE(person);
}

INSTANTIATE_TEST_SUITE_P(States, NPCMoverFallTest,
                         ::testing::Values(NPCState::Idle, NPCState::Panic, NPCState::Fear,
                                           NPCState::Fly),
                         [](const auto& info) {
                             // The name is looked up by the enum's number, so the names must stand
                             // in the order of its values.
                             return std::string(
                                 EnumNames<NPCState>::names[static_cast<int>(info.param)]);
                         });

TEST_F(NPCMoverTest, ASwallowedTownspersonClosesItsParachuteLosesItsBodyAndStops) {
    Slab({0, -0.5f, 0}, {6, 1, 6});
    NPCMover& npc = SpawnQuiet({0, 0, 1});
    Step();
    npc.StartPanic({0, 0, -2});
    ASSERT_TRUE(StepUntil([&] { return npc.State() == NPCState::Fly; }, 2));
    Simulate(1);
    // SpawnQuiet empties these two fields, so a report that names them is expected here.
    ExpectProblem("lacks destroySounds, _textUp");

    npc.GetComponent<Prop>()->Destroy(Tree());
    EXPECT_FALSE(npc.Enabled());
    EXPECT_FALSE(npc.GetComponent<NPCAnimatorControler>()->Enabled());
    // The mover and the driver are disabled within the call, but the body is checked only after a
    // frame.
    Step();
    EXPECT_EQ(npc.GetComponent<Rigidbody>(), nullptr);
    Simulate(0.3f);
    EXPECT_NEAR(glm::length(ParachuteOf(npc).LocalScale()), 0, 1e-3);
    EXPECT_EQ(npc.State(), NPCState::Fly) << "unchanged";
}

struct SquashCase {
    NPCState from, to;
    bool squashes;
};

class NPCMoverSquashTest : public NPCMoverTest, public ::testing::WithParamInterface<SquashCase> {};

TEST_P(NPCMoverSquashTest, OnlyANewStateSquashes) {
    NPCMover& npc = Spawn({0, 0, 0});  // no ground: the frame step leaves the state alone
    npc.SetState(GetParam().from);
    // Half a second outlasts the 0.34 s of any squash caused by entering the first state, so what
    // is measured next belongs to the second change.
    Simulate(0.5f);
    npc.SetState(GetParam().to);
    Step(4);
    EXPECT_EQ(npc.State(), GetParam().to);
    // Four frames in, the widening is under way, so x is clearly above 1 if a squash began and
    // exactly 1 if none did.
    EXPECT_EQ(npc.transform().LocalScale().x > 1.01f, GetParam().squashes);
    if (GetParam().squashes) {
        // Wider and lower for 0.14 s, then narrower and taller for 0.1 s, then back over 0.1 s.
        Step(4);  // 0.14 s after the change
        EXPECT_LT(glm::distance(npc.transform().LocalScale(), Vector3(1.4f, 0.9f, 1.4f)), 0.03f);
        Step(6);  // 0.24 s
        EXPECT_LT(glm::distance(npc.transform().LocalScale(), Vector3(0.9f, 1.3f, 0.9f)), 0.03f);
    }
    Simulate(0.4f);
    EXPECT_NEAR(glm::distance(npc.transform().LocalScale(), Vector3(1, 1, 1)), 0, 1e-4)
        << "back to size after 0.34 s";
}

// The first two cases set a state that is already held; the others change it, once from Idle and
// once from Fear.
INSTANTIATE_TEST_SUITE_P(Changes, NPCMoverSquashTest,
                         ::testing::Values(SquashCase{NPCState::Idle, NPCState::Idle, false},
                                           SquashCase{NPCState::Fear, NPCState::Fear, false},
                                           SquashCase{NPCState::Idle, NPCState::Fear, true},
                                           SquashCase{NPCState::Fear, NPCState::Fly, true}));

TEST_F(NPCMoverTest, ABareMoverNamesWhatItLacksOnceAndStillRuns) {
    Floor();
    SceneObject& bare = world.CreateObject("Bare");
    NPCMover& npc = bare.AddComponent<NPCMover>();
    // No template fills the mask here, so it gets the one bit of the Ground layer; the floor is on
    // that layer and can be found by the rays.
    npc._groundMask = {1u << GameLayers::Ground};
    ExpectProblem("NPCMover 'Bare' lacks a Rigidbody, an NPCAnimatorControler, a Prop, _parachute");
    Step(3);
    // It reaches Walk, and Panic below, with no body, driver, prop or parachute, so the state
    // logic does not depend on those parts being there.
    EXPECT_EQ(npc.State(), NPCState::Walk);
    npc.StartPanic({0, 0, -3});
    Step(3);
    EXPECT_EQ(npc.State(), NPCState::Panic);
}

}  // namespace

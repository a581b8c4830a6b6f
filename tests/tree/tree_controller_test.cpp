/*
 * Checks how a tree is steered along a path and how its parts follow. A test requests a sideways
 * offset, puts the controller in a state and steps the world. The controller then smooths the
 * request, slows the guide while the smoothed value changes, and places the steering target, head,
 * drawn path and tail from the guide. The fixture keeps one idle tree on a straight path, and
 * tests that need a fresh start for each case spawn more trees in the same world.
 */
#include "support/near.h"
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/time.h"
#include "platform/input/method_binding.h"
#include "support/game_fixture.h"
#include "tree/tree_rig.h"

using namespace engine;
using namespace tree_rig;

namespace {

constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = kTol) {
    return NearWithin(actual, expected, tol);
}

// A tree on a long straight path, still idle.
class TreeMoveTest : public GameFixture {
protected:
    void SetUp() override { PutOnPath(Vec3::forward); }
    // Replaces the handles in `tree` but leaves the earlier tree in the world, so a test that
    // wants another direction destroys the old root first.
    void PutOnPath(Vector3 direction) {
        tree = SpawnTree(world);
        // At the rig's speed of 2 the 400 units take 200 seconds, so a test of a few seconds stays
        // clear of the path's end.
        tree.controller->InitPath(StraightPath(world, 400, direction), [this](double) { ++finished; });
        tree.controller->SetSpaceBorder(5);
    }
    TreeController& Controller() { return *tree.controller; }

    // Plain pointers into the world. They dangle once the root is destroyed, until PutOnPath fills
    // them again.
    Tree tree;
    int finished = 0;
};

// The drag is added to the offset and the sum is clamped to the border on both sides: 4.5 + 2
// gives 6.5, held at 5. A border of 0 pins the offset to 0, and the vertical part of the drag is
// dropped.
TEST_F(TreeMoveTest, SetDirectionShiftsTheRequestedOffsetWithinTheBorder) {
    struct Case {
        float border, start;
        Vector2 drag;
        float expected;
    };
    const Case cases[] = {
        {5, 4.5f, {2, 0}, 5},          {5, 5, {-20, 0}, -5},      {5, 0, {1.5f, 9}, 1.5f},
        {5, -4.9f, {-0.05f, 0}, -4.95f}, {0, 0, {1, 0}, 0},       {5, 3, {-1, -30}, 2},
    };
    for (const Case& c : cases) {
        Controller().SetSpaceBorder(c.border);
        Controller().offsetFolower = {c.start, 0, 0};
        Controller().SetDirection(c.drag);
        EXPECT_FLOAT_EQ(Controller().offsetFolower.x, c.expected) << "border " << c.border << ", from " << c.start
                                                                  << " by " << c.drag.x;
        EXPECT_EQ(Controller().offsetFolower.y, 0) << "only x moves";
    }
}

// In Move the requested offset is kept, not eased back to the middle: after 30 frames without a
// drag it still reads -5.
TEST_F(TreeMoveTest, TheRequestedOffsetStaysWhenTheDragStops) {
    Controller().offsetFolower = {4.5f, 0, 0};
    Controller().SetDirection({2, 0});
    EXPECT_FLOAT_EQ(Controller().offsetFolower.x, 5);
    Controller().SetDirection({-20, 0});
    EXPECT_FLOAT_EQ(Controller().offsetFolower.x, -5);
    Controller().SetState(TreeState::Move);
    Step(30);
    EXPECT_FLOAT_EQ(Controller().offsetFolower.x, -5);
}

// The rig's template binds the drag to the controller by the text "SetDirection", so renaming that
// method without changing the binding shows up here and not at compile time.
TEST_F(TreeMoveTest, TheDragUpdaterReachesSetDirectionByName) {
    ASSERT_EQ(tree.input->onDrag.size(), 1u);
    EXPECT_TRUE(tree.input->onDrag[0].Call(Vector2{1.5f, 0}));
    EXPECT_FLOAT_EQ(Controller().offsetFolower.x, 1.5f);
}

// The guide's speed is the set speed times one minus half the change of the smoothed offset, and
// not below zero. A change of 0.2 leaves nine tenths, so 2 becomes 1.8 and 4 becomes 3.6; a change
// of 3 would go negative and is held at 0.
TEST_F(TreeMoveTest, GuideSpeedDropsWithTheChangeOfTheSmoothedOffset) {
    struct Case {
        float request, dt, speed, expected;
    };
    const Case cases[] = {
        {0, kDt, 2, 2},       // no sideways change: exactly the speed
        {0.2f, 0.1f, 2, 1.8f},  // a change of 0.2 in one step
        {0.2f, 0.1f, 4, 3.6f},
        {-1, 0.1f, 2, 1},     // the sign of the change does not matter
        {3, 0.1f, 2, 0},      // two units or more halt the guide for that step
    };
    for (const Case& c : cases) {
        // A new tree for each case starts with a smoothed offset of zero, so with a 0.1 s frame
        // the change equals the whole request.
        Tree t = SpawnTree(world);
        t.controller->InitPath(StraightPath(world, 400), {});
        t.controller->SetSpaceBorder(5);
        t.controller->speed = c.speed;
        t.controller->SetState(TreeState::Move);
        t.controller->offsetFolower = {c.request, 0, 0};
        world.Step(c.dt);
        EXPECT_NEAR(t.guide->FollowSpeed(), c.expected, kTol) << "request " << c.request << " at speed " << c.speed;
    }
}

// The share of the remaining distance covered in a frame is ten times its length, capped at 1. A
// frame of 0.05 s moves 0 halfway to 2, giving 1, while 0.25 s would give 2.5 shares and overshoot
// without the cap.
TEST_F(TreeMoveTest, AFrameOfATenthOfASecondOrMoreAppliesTheWholeRequest) {
    struct Case {
        float dt, share;
    };
    for (const Case c : {Case{0.1f, 1}, Case{0.25f, 1}, Case{0.05f, 0.5f}, Case{kDt, 10 * kDt}}) {
        Tree t = SpawnTree(world);
        t.controller->InitPath(StraightPath(world, 400), {});
        t.controller->SetSpaceBorder(5);
        t.controller->SetState(TreeState::Move);
        t.controller->offsetFolower = {2, 0, 0};
        world.Step(c.dt);
        EXPECT_NEAR(t.controller->smothOffset.x, 2 * c.share, kTol) << "frame of " << c.dt << " s";
        EXPECT_NEAR(t.controller->delta, t.controller->smothOffset.x, kTol) << "delta ends as the offset";
    }
}

TEST_F(TreeMoveTest, TheHeadSitsOnTheGuidePlusTheOffsetInTheGuidesTurnedAndScaledAxes) {
    world.Destroy(*tree.root);
    PutOnPath(Vec3::right);  // travel along +x: the guide's sideways axis is -z
    tree.guide->transform().SetLocalScale({2, 2, 2});
    Step();
    // Read before the step, because the target is expected relative to where the guide stood when
    // the frame began.
    const Vector3 guideAt = tree.guide->transform().Position();
    Controller().offsetFolower = {1, 0, 0};
    Controller().SetState(TreeState::Move);
    world.Step(0.1f);
    // The offset of 1 runs along the guide's own sideways axis and is doubled by its scale, which
    // gives 2 units toward -z.
    EXPECT_TRUE(Near(tree.camTarget->transform.Position(), guideAt + Vector3{0, 0, -2}));
    EXPECT_TRUE(Near(tree.head->transform.Position(), tree.camTarget->transform.Position()));
    EXPECT_TRUE(Near(tree.camTarget->transform.Forward(), tree.guide->transform().Forward()));
    EXPECT_TRUE(Near(tree.drawnPath->GetPointPosition(tree.drawnPath->PointCount() - 1),
                     tree.head->transform.Position()))
        << "the drawn path's last point follows the head";
}

// A frame of 0.1 s closes 0.7 of the gap. The rear is read after the step, so the tail must aim at
// the drawn path as this frame left it.
TEST_F(TreeMoveTest, TheTailEasesTowardTheRearOfTheDrawnPath) {
    Controller().SetState(TreeState::Move);
    const Vector3 from = tree.tail->transform.Position();
    world.Step(0.1f);
    const Vector3 rear = tree.drawnPath->GetPointPosition(0);
    EXPECT_TRUE(Near(tree.tail->transform.Position(), from + (rear - from) * 0.7f));
}

TEST_F(TreeMoveTest, TheTailTurnsAFifthOfTheWayToItsTravelInASixtiethOfASecond) {
    world.Destroy(*tree.root);
    PutOnPath(Vec3::right);
    Controller().SetState(TreeState::Move);
    // A few frames get the tail moving before its facing is overwritten, so the next step has a
    // real travel to turn toward.
    Step(3);
    Transform& tail = tree.tail->transform;
    const Vector3 from = tail.Position();
    tail.SetForward(Vec3::up + Vec3::forward);  // across the tail's travel, which stays on the floor
    const Vector3 facing = tail.Forward();
    Step();
    const Vector3 travel = tail.Position() - from;
    // If facing and travel were parallel, a blend of any strength would give the same direction
    // and the check below would prove nothing.
    ASSERT_GT(glm::length(glm::cross(facing, glm::normalize(travel))), 0.1f) << "the travel is across the facing";
    // The blend uses the raw displacement of one frame, not its unit vector. At 1/60 s the weight
    // is 0.2, but the short travel pulls the result far less than a unit vector would.
    const Vector3 turned = facing + (travel - facing) * (kDt * 12);
    EXPECT_TRUE(Near(tail.Forward(), glm::normalize(turned), 1e-4f));
}

// A halted head has a travel of zero, which has no direction, so the controller has to keep the
// last facing in that case.
TEST_F(TreeMoveTest, TheHeadFacesItsTravelAndKeepsThatFacingWhenItStops) {
    world.Destroy(*tree.root);
    PutOnPath(Vec3::right);
    Controller().SetState(TreeState::Move);
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_TRUE(Near(tree.head->transform.Forward(), Vec3::right, 1e-3f));
    Controller().SetState(TreeState::VacuumProcess);  // the guide halts
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_TRUE(Near(tree.head->transform.Forward(), Vec3::right, 1e-3f))
        << "standing still does not turn the head to the world's forward";
}

// Each frame of VacuumProcess takes five times the frame time off the request: at 1/60 s, 4 falls
// to about 3.67 after one step. Three seconds bring it close to zero, and the head then settles on
// the halted guide.
TEST_F(TreeMoveTest, VacuumProcessDecaysTheOffsetHaltsTheGuideAndKeepsDrawing) {
    Controller().SetState(TreeState::Move);
    Controller().offsetFolower = {4, 0, 0};
    Simulate(1);
    Controller().SetState(TreeState::VacuumProcess);
    Step();
    EXPECT_NEAR(Controller().offsetFolower.x, 4 * (1 - 5 * kDt), kTol);
    EXPECT_EQ(tree.guide->FollowSpeed(), 0);
    EXPECT_TRUE(Near(tree.drawnPath->GetPointPosition(tree.drawnPath->PointCount() - 1),
                     tree.head->transform.Position()));
    const Vector3 guideAt = tree.guide->transform().Position();
    Simulate(3);
    EXPECT_NEAR(Controller().offsetFolower.x, 0, 1e-3f);
    EXPECT_EQ(tree.guide->FollowSpeed(), 0);
    EXPECT_TRUE(Near(tree.guide->transform().Position(), guideAt));
    EXPECT_TRUE(Near(tree.head->transform.Position(), guideAt, 1e-2f)) << "the head settles on the guide";
}

TEST_F(TreeMoveTest, IdleUpdatesNothing) {
    // Copies of the points, so the comparison below is with the state before the idle second.
    const std::vector<SplinePoint> body = tree.body->GetPoints();
    const std::vector<SplinePoint> drawn = tree.drawnPath->GetPoints();
    const Vector3 head = tree.head->transform.Position();
    const Vector3 tail = tree.tail->transform.Position();
    // A pending request shows that Idle skips the smoothing too: the smoothed offset has to stay
    // at 0.
    Controller().offsetFolower = {3, 0, 0};
    Simulate(1);
    // Stops the test here if the counts differ, since the loop indexes the copy by the live point
    // count.
    ASSERT_EQ(tree.body->PointCount(), static_cast<int>(body.size()));
    for (int i = 0; i < tree.body->PointCount(); ++i)
        EXPECT_TRUE(Near(tree.body->GetPointPosition(i), body[i].position)) << "body point " << i;
    ASSERT_EQ(tree.drawnPath->PointCount(), static_cast<int>(drawn.size()));
    EXPECT_TRUE(Near(tree.head->transform.Position(), head));
    EXPECT_TRUE(Near(tree.tail->transform.Position(), tail));
    EXPECT_EQ(Controller().smothOffset.x, 0);
}

TEST_F(TreeMoveTest, EachStateSwitchesInputParticlesSoundAndFace) {
    struct Case {
        TreeState state;
        bool input, particles, sound;
    };
    const Case cases[] = {
        {TreeState::Move, true, true, true},
        {TreeState::VacuumProcess, false, false, true},
        {TreeState::Idle, false, false, false},
    };
    for (const Case& c : cases) {
        Tree t = SpawnTree(world);
        // Goes through Move first, because the rig starts with input and sound off, and Idle would
        // otherwise pass without switching anything off.
        t.controller->SetState(TreeState::Move);
        t.controller->SetState(c.state);
        EXPECT_EQ(t.controller->State(), c.state);
        EXPECT_EQ(t.input->Enabled(), c.input) << EnumNames<TreeState>::names[static_cast<int>(c.state)];
        EXPECT_EQ(t.particle->IsPlaying(), c.particles) << EnumNames<TreeState>::names[static_cast<int>(c.state)];
        EXPECT_EQ(t.suction->Enabled(), c.sound) << EnumNames<TreeState>::names[static_cast<int>(c.state)];
        EXPECT_TRUE(t.face->GetBool("Angry")) << "only the unloading calms the face";
        EXPECT_FLOAT_EQ(t.sound->defaultPitch, c.state == TreeState::VacuumProcess ? 1.4f : 1.0f);
    }
}

// One unit at speed 2 takes half a second. The other half of the simulated second shows that the
// handler is not called again while the guide rests at the end.
TEST_F(TreeMoveTest, TheGuideReachingTheEndCallsTheFinishHandler) {
    Tree t = SpawnTree(world);
    int calls = 0;
    t.controller->InitPath(StraightPath(world, 1), [&](double at) {
        ++calls;
        EXPECT_EQ(at, 1.0);
    });
    t.controller->SetState(TreeState::Move);
    Simulate(1);
    EXPECT_EQ(calls, 1);
}

// With its references unset, the controller has to name the missing parts and get through three
// frames in Move without using them. The state stays as it was set.
TEST_F(TreeMoveTest, ATreeWithoutItsPartsSaysWhatIsMissingAndStaysStill) {
    SceneObject& bare = world.CreateObject("Bare");
    TreeController& controller = bare.AddComponent<TreeController>();
    controller.SetState(TreeState::Move);
    ExpectProblem("lacks follower, camTarget, moveModel, endModel, splineDrawer with its spline, treeDrawer");
    Step(3);
    EXPECT_EQ(controller.State(), TreeState::Move);
}

}  // namespace

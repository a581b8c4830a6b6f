/*
 * Checks the tween system by advancing small worlds in fixed time steps and comparing what has
 * been written to transforms, or to a test component, with values worked out by hand. Apart from
 * the easing table, each test builds its own World, starts transitions through Tween or a
 * TweenChain, and moves time on with Step or Run. Steps of a chain begin together unless Join
 * places the next one behind its predecessor or Delay shifts it, so the expected moments come from
 * adding up durations. Linear easing is used where a mid-way value must be easy to compute.
 */
#include "support/near.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

// Stands in for the components of other modules (images, texts, audio sources) that make
// themselves tweenable through the property traits.
class Swatch : public Component {
public:
    Color color = Color::White();
    // The volume tests rely on this start value of 1: they fade from it without setting it first.
    float level = 1;
};

}  // namespace

// These two lines let Tween::Color and Tween::Volume accept a Swatch, the first writing its color
// and the second its level. They stand at global scope, so the unnamed namespace is closed before
// them and opened again after.
GW_TWEEN_FIELD(ColorProperty, Swatch, color);
GW_TWEEN_FIELD(VolumeProperty, Swatch, level);

namespace {

// Leaves room for the rounding that builds up when a duration is reached through many float steps
// such as 0.1.
constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = kTol) {
    return NearWithin(actual, expected, tol);
}

// Compares by the angle between the rotations instead of by components, because a quaternion and
// its negation describe the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_LT(Angle(actual, expected), 0.05f) << "angle between them in degrees";
}

// One sample of a curve: at the fraction t of the duration, the eased progress should be
// `expected`, which may exceed 1 for curves that overshoot.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Tween, EasingsFollowTheirFormulas) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::Linear, 0.75f, 0.75f},
        {Ease::Smooth, 0.25f, 0.15625f},   {Ease::Smooth, 0.5f, 0.5f},
        {Ease::Smooth, 0.75f, 0.84375f},   {Ease::Accelerate, 0.25f, 0.0625f},
        {Ease::Accelerate, 0.5f, 0.25f},   {Ease::Accelerate, 0.75f, 0.5625f},
        {Ease::Back, 0.1f, 0.5491153f},    {Ease::Back, 0.25f, 1.1084551f},
        {Ease::Back, 0.5f, 1.375f},        {Ease::Back, 0.75f, 1.1611517f},
        {Ease::Elastic, 0.1f, 0.5255153f}, {Ease::Elastic, 0.25f, 1.0430623f},
        {Ease::Elastic, 0.5f, 0.9134220f}, {Ease::Elastic, 0.75f, 1.0353056f},
        {Ease::Bounce, 0.1f, 0.075625f},   {Ease::Bounce, 0.25f, 0.47265625f},
        {Ease::Bounce, 0.5f, 0.765625f},   {Ease::Bounce, 0.75f, 0.97265625f},
        {Ease::Bounce, 0.95f, 0.98453125f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseAt(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    // Every curve has to start at 0 and land on 1, even those that overshoot on the way, or a
    // finished transition would not rest on its target. Time past the end counts as the end.
    for (Ease e : {Ease::Linear, Ease::Smooth, Ease::Accelerate, Ease::Back, Ease::Elastic, Ease::Bounce}) {
        EXPECT_NEAR(EaseAt(e, 0), 0, 1e-6f) << static_cast<int>(e);
        EXPECT_NEAR(EaseAt(e, 1), 1, 1e-6f) << static_cast<int>(e);
        EXPECT_NEAR(EaseAt(e, 1.5f), 1, 1e-6f) << "clamped past the end";
    }
}

TEST(Tween, TransitionGoesFromItsValueAtTheBeginningToTheTarget) {
    World world;
    Transform& t = world.CreateObject("box").transform;
    t.SetLocalPosition({2, 0, 0});
    Tween::LocalPosition(t, {6, 4, 0}, 1.0f, Ease::Linear);
    world.Run(5, 0.1f);
    // Half of the second has passed, so half of the way from (2, 0, 0) is covered: x = 2 + 4 * 0.5
    // and y = 4 * 0.5.
    EXPECT_TRUE(Near(t.LocalPosition(), {4, 2, 0}));
    world.Run(5, 0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {6, 4, 0}));
    world.Run(3, 0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {6, 4, 0}));
    // A finished transition is removed from the world's Tweens and not kept idle at its target.
    EXPECT_EQ(world.Get<Tweens>().Count(), 0);
}

TEST(Tween, BackEasingOvershootsTheTarget) {
    World world;
    Transform& t = world.CreateObject("box").transform;
    Tween::LocalScale(t, {2, 2, 2}, 1.0f, Ease::Back);
    world.Run(5, 0.1f);
    // A new object has scale 1, so the distance to 2 is 1 and the eased progress of 1.375 at half
    // time gives 2.375. The interpolation must not clamp progress to 1.
    EXPECT_NEAR(t.LocalScale().x, 1 + 1.375f, kTol);
}

TEST(Tween, ChainOfThreeJoinedStepsEndsAtTheSumOfTheirDurations) {
    World world;
    Transform& head = world.CreateObject("head").transform;
    TweenChain squash = Tween::LocalScale(head, {1.3f, 1.3f, 0.8f}, 0.1f, Ease::Smooth);
    // Calling Join on the kept chain appends to that same chain, so `squash` covers all three
    // steps and reports running until the last has ended.
    squash.Join().LocalScale(head, {0.8f, 0.8f, 1.2f}, 0.1f, Ease::Smooth);
    squash.Join().LocalScale(head, {1, 1, 1}, 0.1f, Ease::Smooth);

    world.Run(2, 0.05f);
    EXPECT_TRUE(Near(head.LocalScale(), {1.3f, 1.3f, 0.8f}));
    world.Run(2, 0.05f);
    EXPECT_TRUE(Near(head.LocalScale(), {0.8f, 0.8f, 1.2f}));
    world.Step(0.05f);
    EXPECT_TRUE(squash.IsRunning()) << "at 0.25 s the last step still runs";
    world.Step(0.05f);
    EXPECT_FALSE(squash.IsRunning()) << "ended at 0.3 s";
    EXPECT_TRUE(Near(head.LocalScale(), {1, 1, 1}));
}

// The frame of 0.15 s is longer than the first step. That step uses 0.1 s and the remaining 0.05 s
// goes to the second, which gets half way: y = 2 * 0.5 = 1. If the rest were lost, y would still
// be 0 and chains would drift with the frame rate.
TEST(Tween, JoinedStepGetsTheRestOfTheFrameInWhichItsPredecessorEnded) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    Tween::LocalPosition(t, {1, 0, 0}, 0.1f, Ease::Linear).Join().LocalPosition(t, {1, 2, 0}, 0.1f, Ease::Linear);
    world.Step(0.15f);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 1, 0}));
}

// The delay given to Join counts from the end of the predecessor: 0.4 s of growing plus 5 s of
// waiting put the shrinking at 5.4 s and its end at 5.8 s.
TEST(Tween, JoinWithDelayWaitsAfterThePredecessorEnds) {
    World world;
    Transform& hand = world.CreateObject("hand").transform;
    hand.SetLocalScale({0, 0, 0});
    bool hidden = false;
    Tween::LocalScale(hand, {1, 1, 1}, 0.4f, Ease::Smooth)
        .Join(5)
        .LocalScale(hand, {0, 0, 0}, 0.4f, Ease::Smooth)
        .Join()
        .Then([&] { hidden = true; });
    world.Run(50, 0.1f);  // 5.0 s: grown, waiting
    EXPECT_TRUE(Near(hand.LocalScale(), {1, 1, 1}));
    world.Run(5, 0.1f);  // 5.5 s: shrinking began at 5.4 s
    // A quarter of the shrinking is done here, and Smooth turns 0.25 into 0.15625, so the scale is
    // about 0.84.
    EXPECT_LT(hand.LocalScale().x, 1.0f);
    EXPECT_FALSE(hidden);
    world.Run(3, 0.1f);  // 5.8 s
    EXPECT_TRUE(Near(hand.LocalScale(), {0, 0, 0}));
    EXPECT_TRUE(hidden);
}

TEST(Tween, CallbackStepRunsWhenItBegins) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    std::vector<std::string> calls;
    // The callback runs inside this call, before any frame, so code placed after it can already
    // see its effect.
    TweenChain().Then([&] { calls.push_back("at once"); });
    EXPECT_EQ(calls, std::vector<std::string>{"at once"}) << "a step with no join begins when created";
    TweenChain().Delay(0.2f).Then([&] { calls.push_back("at 0.2"); });
    // The order of the recorded calls follows the begin times, 0.2 s and 0.3 s, and the callback
    // behind the scale runs in the very frame in which the scale ends.
    Tween::LocalScale(t, {2, 2, 2}, 0.3f, Ease::Linear).Join().Then([&] { calls.push_back("after scale"); });
    world.Run(2, 0.1f);
    EXPECT_EQ(calls.size(), 2u);
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"at once", "at 0.2", "after scale"}));
}

TEST(Tween, StopEndsAnObjectsStepsWithTheirChainAndLeavesOthersRunning) {
    World world;
    Transform& prop = world.CreateObject("prop").transform;
    Transform& other = world.CreateObject("other").transform;
    bool hidden = false;
    Tween::LocalScale(prop, {0.3f, 0.3f, 0.3f}, 0.9f, Ease::Linear).Join().Then([&] { hidden = true; });
    // This chain is started on `prop` but its second step moves `other`. Stopping `prop` must drop
    // that step too, since it could only begin after the stopped one.
    Tween::LocalPosition(prop, {0, 0, 8}, 0.4f, Ease::Linear).Join().LocalPosition(other, {2, 0, 0}, 0.2f, Ease::Linear);
    Tween::LocalPosition(other, {0, 4, 0}, 1, Ease::Linear);
    world.Run(3, 0.1f);
    const Vector3 scale = prop.LocalScale();
    const Vector3 position = prop.LocalPosition();

    Tween::Stop(prop);
    // Runs to 1.5 s, past every moment at which something dropped could have shown: the callback
    // at 0.9 s and the chained move from 0.4 s to 0.6 s. Had that move begun, it would have
    // replaced the move of `other` to (0, 4, 0).
    world.Run(12, 0.1f);

    EXPECT_TRUE(Near(prop.LocalScale(), scale)) << "left where it stood";
    EXPECT_TRUE(Near(prop.LocalPosition(), position));
    EXPECT_FALSE(hidden) << "the callback chained behind is dropped";
    EXPECT_TRUE(Near(other.LocalPosition(), {0, 4, 0})) << "the chained move of the other object never began";
}

TEST(Tween, StepsWithoutJoinRunTogetherAndDelayShiftsABegin) {
    World world;
    Transform& star = world.CreateObject("star").transform;
    star.SetLocalScale({0, 0, 0});
    // Two stages of two transitions each, the second stage 0.2 s in.
    TweenChain()
        .LocalScale(star, {1.2f, 1.2f, 1.2f}, 0.2f, Ease::Smooth)
        .Turn(star, {0, 0, 25}, 0.2f, Ease::Smooth)
        .Join()
        .LocalScale(star, {1, 1, 1}, 0.2f, Ease::Smooth)
        .Delay(0.2f)
        .Turn(star, {0, 0, -25}, 0.2f, Ease::Smooth);
    // Join applies only to the step right after it, while Delay counts from the beginning of the
    // chain. The second turn therefore runs from 0.2 s to 0.4 s; counted from the join it would
    // begin at 0.4 s and the rotation would still be 25 degrees at the last check.
    world.Run(2, 0.1f);
    EXPECT_TRUE(Near(star.LocalScale(), {1.2f, 1.2f, 1.2f}));
    ExpectSameRotation(star.LocalRotation(), Euler(0, 0, 25));
    world.Run(2, 0.1f);
    EXPECT_TRUE(Near(star.LocalScale(), {1, 1, 1}));
    ExpectSameRotation(star.LocalRotation(), kIdentity);
}

TEST(Tween, StartValueIsReadWhenTheTransitionBegins) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    TweenChain().Delay(0.2f).LocalPosition(t, {10, 0, 0}, 0.2f, Ease::Linear);
    world.Step(0.1f);
    t.SetLocalPosition({4, 0, 0});
    world.Step(0.1f);  // begins now, from 4
    EXPECT_TRUE(Near(t.LocalPosition(), {4, 0, 0}));
    world.Step(0.1f);
    // Half way from 4 to 10 is 7. A start value read when the chain was built would have been 0
    // and would give 5 here.
    EXPECT_TRUE(Near(t.LocalPosition(), {7, 0, 0}));
}

TEST(Tween, NewerTransitionOfTheSameKindStopsTheOlderWhichStillCountsAsRunning) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    bool olderEnded = false;
    TweenChain older = Tween::LocalPosition(t, {10, 0, 0}, 1.0f, Ease::Linear);
    older.Join().Then([&] { olderEnded = true; });
    world.Run(5, 0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {5, 0, 0}));
    Tween::LocalPosition(t, {5, 4, 0}, 1.0f, Ease::Linear);
    world.Run(3, 0.1f);
    // After 0.3 s the newer move has y = 4 * 0.3 = 1.2, and x stays at the 5 it started from. The
    // older move would have carried x on to 8.
    EXPECT_TRUE(Near(t.LocalPosition(), {5, 1.2f, 0})) << "only the newer one writes";
    EXPECT_FALSE(olderEnded);
    world.Run(2, 0.1f);
    EXPECT_TRUE(olderEnded) << "the stopped one ends at its own time, and its join follows";
    EXPECT_TRUE(Near(t.LocalPosition(), {5, 2, 0}));
    world.Run(5, 0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {5, 4, 0}));
}

// A transition replaces another only if both the target and the kind match, so position and scale
// of `a` and the position of `b` all reach their targets.
TEST(Tween, DifferentKindsAndDifferentObjectsDoNotStopEachOther) {
    World world;
    Transform& a = world.CreateObject("a").transform;
    Transform& b = world.CreateObject("b").transform;
    Tween::LocalPosition(a, {1, 0, 0}, 1.0f, Ease::Linear);
    Tween::LocalScale(a, {3, 3, 3}, 1.0f, Ease::Linear);
    Tween::LocalPosition(b, {0, 1, 0}, 1.0f, Ease::Linear);
    world.Run(10, 0.1f);
    EXPECT_TRUE(Near(a.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(a.LocalScale(), {3, 3, 3}));
    EXPECT_TRUE(Near(b.LocalPosition(), {0, 1, 0}));
}

TEST(Tween, RelativeTurnsAndMovesAddUp) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    t.SetLocalRotation(Euler(0, 90, 0));  // own forward is world +x
    Tween::Turn(t, {0, 45, 0}, 1.0f, Ease::Smooth);
    // Relative turns are not replaced by newer ones: each adds its own share, whatever its
    // duration or easing, giving 90 + 45 + 45 = 180.
    Tween::Turn(t, {0, 45, 0}, 0.5f, Ease::Linear);
    world.Run(10, 0.1f);
    ExpectSameRotation(t.LocalRotation(), Euler(0, 180, 0));

    Transform& m = world.CreateObject("m").transform;
    m.SetLocalRotation(Euler(0, 90, 0));
    Tween::Move(m, {0, 0, 2}, 1.0f, Ease::Linear);
    Tween::Move(m, {0, 1, 0}, 0.5f, Ease::Smooth);
    world.Run(10, 0.1f);
    // The offset of a Move is taken in the object's own axes. Turned by 90 degrees, 2 forward
    // becomes 2 along world x, and the second move adds 1 upwards.
    EXPECT_TRUE(Near(m.Position(), {2, 1, 0}));
}

TEST(Tween, FullRelativeTurnSpinsAndReturnsToItsStart) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    // Start and end of a full turn are the same rotation, so blending between the two would show
    // no motion. The angle itself has to be eased, which gives 180 degrees at half time.
    Tween::Turn(t, {0, 360, 0}, 1.0f, Ease::Linear);
    world.Run(5, 0.1f);
    ExpectSameRotation(t.LocalRotation(), Euler(0, 180, 0));
    world.Run(5, 0.1f);
    ExpectSameRotation(t.LocalRotation(), kIdentity);
}

TEST(Tween, RelativeTurnShowsOnTopOfAnAbsoluteRotation) {
    World world;
    Transform& t = world.CreateObject("prop").transform;
    Tween::LocalRotation(t, Euler(-90, 0, 0), 0.4f, Ease::Back);
    Tween::Turn(t, {0, 360, 0}, 0.2f, Ease::Linear);
    world.Step(0.1f);
    // Back gives about 1.108 at a quarter of its time, so slerp is carried past its end to roughly
    // -99.8 degrees about x. The turn is then half done, and its 180 degrees are multiplied on the
    // right, in the object's own axes.
    const Quaternion alone = glm::slerp(kIdentity, Euler(-90, 0, 0), EaseAt(Ease::Back, 0.25f));
    ExpectSameRotation(t.LocalRotation(), alone * Euler(0, 180, 0));
    world.Run(3, 0.1f);
    // The turn ended at 360 degrees, which adds nothing, so only the absolute rotation is left.
    ExpectSameRotation(t.LocalRotation(), Euler(-90, 0, 0));
}

TEST(Tween, WorldPositionAndRotationUnderAParent) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.transform.SetLocalPosition({10, 0, 0});
    parent.transform.SetLocalRotation(Euler(0, 90, 0));
    Transform& child = world.CreateObject("child", &parent).transform;
    // The parent is both moved and turned so that world and local values differ. Written as a
    // local position, (0, 5, 0) would put the child at (10, 5, 0) in the world.
    Tween::Position(child, {0, 5, 0}, 0.5f, Ease::Smooth);
    Tween::Rotation(child, Euler(30, 0, 0), 0.5f, Ease::Smooth);
    world.Run(5, 0.1f);
    EXPECT_TRUE(Near(child.Position(), {0, 5, 0}));
    ExpectSameRotation(child.Rotation(), Euler(30, 0, 0));
}

TEST(Tween, ScaleOfXAndYLeavesZ) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    t.SetLocalScale({1, 1, 7});
    Tween::LocalScaleXY(t, {0.5f, 0.8f}, 0.2f, Ease::Elastic);
    world.Run(2, 0.1f);
    EXPECT_TRUE(Near(t.LocalScale(), {0.5f, 0.8f, 7}));
}

TEST(Tween, ColourAndVolumeOfAnotherModulesComponent) {
    World world;
    Swatch& s = world.CreateObject("image").AddComponent<Swatch>();
    s.color = Color::Clear();
    // With no Join between them the colour and the volume begin together, although the volume
    // takes half as long.
    Tween::Color(s, Color::Black(), 1.0f, Ease::Smooth).Volume(s, 0.0f, 0.5f, Ease::Linear);
    world.Run(5, 0.1f);
    EXPECT_NEAR(s.color.a, 0.5f, kTol);
    EXPECT_NEAR(s.level, 0.0f, kTol);
    world.Run(5, 0.1f);
    // Compared without a tolerance: the last frame must store the target itself, not a value close
    // to it.
    EXPECT_EQ(s.color, Color::Black());
}

TEST(Tween, DestroyedObjectEndsItsTransitionSilentlyWithItsChain) {
    World world;
    SceneObject& text = world.CreateObject("text");
    SceneObject& other = world.CreateObject("other");
    bool called = false;
    Tween::LocalScale(text.transform, {0, 0, 0}, 0.3f, Ease::Smooth)
        .Join()
        .LocalScale(other.transform, {2, 2, 2}, 0.3f, Ease::Smooth)
        .Join()
        .Then([&] { called = true; });
    world.Step(0.1f);
    world.Destroy(text);
    // Runs well past the 0.6 s the whole chain would have taken, so a step that was merely late
    // would show up as well.
    world.Run(10, 0.1f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Near(other.transform.LocalScale(), {1, 1, 1})) << "steps behind the ended one never begin";
    EXPECT_EQ(world.Get<Tweens>().Count(), 0);
}

TEST(Tween, CallbackIsDroppedWhenItsComponentTargetIsDestroyed) {
    World world;
    Swatch& screen = world.CreateObject("black").AddComponent<Swatch>();
    bool called = false;
    // The callback has no target of its own. It depends on the colour step before it, and goes
    // when that step loses its component.
    Tween::Color(screen, Color::Clear(), 1.0f, Ease::Smooth).Join().Then([&] { called = true; });
    world.Step(0.5f);
    world.Destroy(screen);  // gone at the end of the next frame, before the colour ends
    world.Step(0.1f);
    world.Run(3, 0.5f);
    EXPECT_FALSE(called);
}

// At scale 0.5 a frame of 0.1 s adds 0.05 s of game time: 0.1 + 0.05 = 0.15 s out of 0.2 s puts x
// at 0.75, and one more frame completes the move and runs the callback.
TEST(Tween, TimeScaleZeroFreezesTransitionsAndJoins) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    bool done = false;
    Tween::LocalPosition(t, {1, 0, 0}, 0.2f, Ease::Linear).Join().Then([&] { done = true; });
    world.Step(0.1f);
    world.time().SetTimeScale(0);
    world.Run(20, 0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {0.5f, 0, 0}));
    EXPECT_FALSE(done);
    world.time().SetTimeScale(0.5f);
    world.Step(0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {0.75f, 0, 0})) << "game time, not real time";
    world.Step(0.1f);
    EXPECT_TRUE(done);
}

TEST(Tween, CallbackMayStartNewTransitions) {
    World world;
    Transform& t = world.CreateObject("t").transform;
    Tween::LocalPosition(t, {1, 0, 0}, 0.1f, Ease::Linear).Join().Then([&] {
        // Adds a transition from inside a frame that is running the tweens. No time of that frame
        // is left over, so y stays 0 until the next one.
        Tween::LocalPosition(t, {1, 1, 0}, 0.1f, Ease::Linear);
    });
    world.Step(0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 0, 0}));
    world.Step(0.1f);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 1, 0}));
}

TEST(Tween, OverlappingDipsEndAtTheValuesReadWhenTheLastOneStarted) {
    World world;
    Swatch& source = world.CreateObject("sound").AddComponent<Swatch>();
    // Lowers the volume to 0.2 in the first half of `seconds` and brings it to `rest` in the
    // second. Delay(h) makes the return begin just as the lowering ends.
    const auto dip = [&](float seconds, float rest) {
        const float h = seconds * 0.5f;
        TweenChain().Volume(source, 0.2f, h, Ease::Smooth).Delay(h).Volume(source, rest, h, Ease::Smooth);
    };
    dip(0.4f, 1.0f);
    world.Step(0.1f);
    dip(0.4f, 0.0f);
    // The first dip returns from 0.2 s to 0.4 s towards 1. The second, started at 0.1 s, returns
    // from 0.3 s to 0.5 s towards 0. It is the last to begin and to end, so the level rests at 0.
    world.Run(6, 0.1f);
    EXPECT_NEAR(source.level, 0.0f, kTol);
}

}  // namespace

/*
 * Checks how a tree gives back the props it swallowed, spread over a set time. A test calls Fill
 * to put a tree into VacuumProcess with a known prop list, then Unload to start the hand-out,
 * whose two callbacks log into the fixture's vectors. Simulated time then moves the hand-out
 * along, and the logs are compared with the expected order and times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "tree/tree_rig.h"

using namespace engine;
using namespace tree_rig;

namespace {

// A finished tree holding `count` swallowed props, as the finish station finds it.
class TreeUnvacuumTest : public GameFixture {
protected:
    // Appends to `swallowed`, so a second call in the same test needs that list cleared first. The
    // tree gets its props directly, without having to fly the path.
    void Fill(int count) {
        tree = SpawnTree(world);
        tree.controller->InitPath(StraightPath(world, 400), {});
        std::vector<Ref<Prop>> props;
        for (int i = 0; i < count; ++i) {
            Prop& prop = SpawnProp(world, {10.0f * static_cast<float>(i), 0, 50}, i + 1);
            swallowed.push_back(&prop);
            props.push_back(&prop);
        }
        tree.controller->SetVacuumPropList(props);
        tree.controller->SetState(TreeState::Move);
        Step();
        tree.controller->SetState(TreeState::VacuumProcess);
    }
    // Starts the hand-out as the station does, recording when each prop and the end arrive.
    void Unload(float time) {
        // Taken before the call because callbacks can already run inside it: the first prop, or
        // the end when there are no props, is logged at 0.
        start = world.time().Now();
        tree.controller->StartUnvacuumProcess(
            [this](Prop& prop) {
                handedOut.push_back(&prop);
                handedAt.push_back(world.time().Now() - start);
                // Sampled at each hand-out, since the face is calm again by the time the test
                // looks at it.
                angryAtHandOut.push_back(tree.face->GetBool("Angry"));
            },
            [this] { completedAt.push_back(world.time().Now() - start); }, time);
    }

    Tree tree;
    std::vector<Prop*> swallowed;
    double start = 0;
    std::vector<Prop*> handedOut;
    std::vector<double> handedAt;
    std::vector<bool> angryAtHandOut;
    std::vector<double> completedAt;
};

TEST_F(TreeUnvacuumTest, PropsAreHandedOutEvenlyOverTheTimeThenTheTreeCalmsDown) {
    struct Case {
        int props;
        std::vector<double> at;  // seconds after the call
        double end;
    };
    // Props are time / count apart and the end comes one gap after the last: 5 s over 4 props
    // gives 1.25 s, so 0, 1.25, 2.5, 3.75 and the end at 5.
    const Case cases[] = {
        {0, {}, 0},
        {1, {0}, 5},
        {4, {0, 1.25, 2.5, 3.75}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.props) + " props");
        handedOut.clear();
        handedAt.clear();
        angryAtHandOut.clear();
        completedAt.clear();
        swallowed.clear();
        Fill(c.props);
        Unload(5);
        if (c.props == 0) {
            EXPECT_EQ(completedAt, std::vector<double>{0}) << "the end runs inside the call";
        }
        Simulate(6);
        EXPECT_EQ(handedOut, swallowed) << "in swallow order";
        ASSERT_EQ(handedAt.size(), c.at.size());
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            EXPECT_GE(handedAt[i], c.at[i] - 1e-6) << "prop " << i;
            EXPECT_LT(handedAt[i], c.at[i] + kDt - 1e-6) << "prop " << i << ", in the first frame at or after its time";
        }
        ASSERT_EQ(completedAt.size(), 1u);
        EXPECT_GE(completedAt[0], c.end - 1e-6);
        EXPECT_LT(completedAt[0], c.end + kDt);
        EXPECT_EQ(angryAtHandOut, std::vector<bool>(c.at.size(), true));
        EXPECT_FALSE(tree.face->GetBool("Angry"));
        EXPECT_EQ(tree.sound->defaultVolume, 0);
        EXPECT_NEAR(tree.suction->volume, 0, 1e-4f) << "the suction fades out";
        EXPECT_EQ(tree.controller->State(), TreeState::VacuumProcess);
        world.Destroy(*tree.root);
        Step();
    }
}

TEST_F(TreeUnvacuumTest, TheCallEntersVacuumProcessAgainAndTurnsTheWhooshesForward) {
    Fill(2);
    // Fill has already entered VacuumProcess once, so pitch and input are set to other values here
    // to show that the call itself changes them.
    tree.sound->defaultPitch = 1;
    tree.input->SetEnabled(true);
    Unload(5);
    EXPECT_FLOAT_EQ(tree.sound->defaultPitch, 1.4f);
    EXPECT_FALSE(tree.input->Enabled());
    for (SplineFollower* w : tree.whoosh) EXPECT_EQ(w->Direction(), SplineDirection::Forward);
}

TEST_F(TreeUnvacuumTest, EachHandOutRestartsAWhooshThatHasNearlyFinished) {
    Fill(2);
    // The first whoosh is too far from its end to restart. Of the two that qualify, one hand-out
    // restarts just the earlier in the list.
    tree.whoosh[0]->SetPercent(0.5);
    tree.whoosh[1]->SetPercent(0.95);
    tree.whoosh[2]->SetPercent(0.96);
    Unload(1);
    EXPECT_EQ(tree.whoosh[1]->Percent(), 0.0) << "the first hand-out restarts the second";
    EXPECT_EQ(tree.whoosh[2]->Percent(), 0.96);
    // Two props over 1 s are 0.5 s apart, so 0.6 s takes in the second hand-out.
    Simulate(0.6f);
    EXPECT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(tree.whoosh[2]->Percent(), 0.0) << "the second hand-out restarts the third";
}

TEST_F(TreeUnvacuumTest, DestroyingTheTreeEndsTheHandOutWithoutItsEnd) {
    Fill(4);
    Unload(5);
    // By 2 s the props due at 0 and 1.25 are out; those due at 2.5 and 3.75 and the end at 5 fall
    // after the destruction.
    Simulate(2);
    world.Destroy(*tree.root);
    Simulate(4);
    EXPECT_EQ(handedOut.size(), 2u);
    EXPECT_TRUE(completedAt.empty());
}

}  // namespace

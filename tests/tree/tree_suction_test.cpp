/*
 * Checks what happens when the tree sucks in props. In Move, a step searches a box in front of the
 * head; a prop found there is switched off and listed, its score goes to the room, and texts,
 * sounds, a haptic pulse and a squash of the head follow. The fixture builds the surrounding level
 * and an idle tree, so a test places its props first or beside the moving head, then switches to
 * Move and steps. The last tests cover townspeople who panic near the head and the whoosh
 * followers that run along the body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "crowd/npc_mover.h"
#include "platform/audio/synth.h"
#include "platform/physics/box_collider.h"
#include "platform/services/haptics.h"
#include "support/debug_lines_probe.h"
#include "support/game_fixture.h"
#include "tree/tree_rig.h"

using namespace engine;
using namespace tree_rig;

namespace {

// The suction box's centre while the tree stands at the start of its path facing +z.
constexpr Vector3 kInTheBox{0, 0, 1.5f};

// The tree starts idle at the origin, so a prop put in the box beforehand stays untouched until a
// test switches to Move and steps.
class TreeSuctionTest : public GameFixture {
protected:
    void SetUp() override {
        // The level is in place before any step runs, so the room, the score text and the speaker
        // exist when the first prop is swallowed.
        level = BuildLevel(world);
        tree = SpawnTree(world);
        tree.controller->InitPath(StraightPath(world, 400), {});
        tree.controller->SetSpaceBorder(5);
    }
    TreeController& Controller() { return *tree.controller; }
    // Turns the controller's references into plain pointers and keeps their order, so tests can
    // compare both identity and sequence.
    std::vector<Prop*> Swallowed() {
        std::vector<Prop*> props;
        for (const Ref<Prop>& p : Controller().VacuumPropList()) props.push_back(p.Get());
        return props;
    }
    // Floating texts showing `text`, each with its colour.
    std::vector<Color> TextsReading(const std::string& text) {
        std::vector<Color> found;
        for (WorldText* t : world.FindAll<WorldText>())
            if (t->text == text) found.push_back(t->color);
        return found;
    }

    // The score texts on show (the test props' own texts stay blank).
    std::vector<const WorldText*> FloatingTextsShown() {
        // Relies on FindAll passing over hidden texts: a test below expects this list to be empty
        // while the hidden score texts already exist.
        std::vector<const WorldText*> shown;
        for (const WorldText* t : world.FindAll<WorldText>())
            if (t->gameObject().name == "ScoreText") shown.push_back(t);
        return shown;
    }

    Level level;
    Tree tree;
};

// The debug view outlines the box Vacuum looks in, at the head, only while debug drawing is on.
TEST_F(TreeSuctionTest, TheDebugViewOutlinesTheSuctionBoxInCyan) {
    const Color cyan{0, 1, 1, 1};
    Controller().SetState(TreeState::Move);
    Step();
    EXPECT_TRUE(world.Get<DebugDraw>().Lines().empty()) << "off: nothing asked for";
    // Adding the probe is what turns debug drawing on here; before it, the same step left no
    // lines.
    DebugLinesProbe& probe = world.CreateObject("Probe").AddComponent<DebugLinesProbe>();
    Step();
    // Picks out the suction box by its colour, since other code may draw debug lines of its own.
    const std::vector<DebugLine> box = probe.InColor(cyan);
    ASSERT_EQ(box.size(), 12u);
    Vector3 sum{0, 0, 0};
    for (const DebugLine& edge : box) {
        sum += edge.from + edge.to;
        EXPECT_NEAR(glm::distance(edge.from, edge.to), 2, 1e-4f) << "the rig's box has half extents of 1";
    }
    const Vector3 offset{0, 0, 1.5f};  // the rig's box centre from the head, in the head's axes
    const Transform& head = Controller().endModel->transform;
    // The 12 edges have 24 end points, and each of the 8 corners ends three edges. The corners
    // therefore weigh equally, and the sum divided by 24 is the centre of the box.
    EXPECT_LT(glm::distance(sum / 24.0f, head.Position() + head.TransformDirection(offset)), 1e-3f)
        << "centred where the suction box is";
}

TEST_F(TreeSuctionTest, TwoPropsInTheBoxAreBothSwallowedInOneFrameInQueryOrder) {
    Prop& first = SpawnProp(world, kInTheBox + Vector3{0.3f, 0, 0}, 10);
    Prop& second = SpawnProp(world, kInTheBox + Vector3{-0.3f, 0, 0.2f}, 5);
    // Worth 100, so swallowing it by mistake would show in the score of 15 as well as in its own
    // flag.
    Prop& outside = SpawnProp(world, {0, 0, 30}, 100);
    Controller().SetState(TreeState::Move);
    Step();
    EXPECT_EQ(Swallowed(), (std::vector<Prop*>{&first, &second}));
    EXPECT_EQ(level.room->Score(), 15);
    EXPECT_EQ(level.scoreText->text, "15");
    EXPECT_FALSE(first.activ);
    EXPECT_FALSE(second.activ);
    EXPECT_TRUE(outside.activ);
}

// A burst of swallows gives one light pulse, and the next burst a moment later gives another.
TEST_F(TreeSuctionTest, SwallowsPulseLightlyAtMostFourTimesASecond) {
    // Spreads five props from -0.4 to 0.4 across the box, so one step swallows them together.
    for (int i = 0; i < 5; ++i) SpawnProp(world, kInTheBox + Vector3{0.2f * i - 0.4f, 0, 0}, 10);
    Controller().SetState(TreeState::Move);
    Step();
    ASSERT_EQ(Swallowed().size(), 5u);
    // Counts the light pulses requested since the start of the test, so the second burst raises
    // the total to 2.
    const auto pulses = [&] {
        return std::ranges::count_if(world.Get<engine::Haptics>().Requests(),
                                     [](const auto& r) { return r.kind == HapticKind::LightImpact; });
    };
    EXPECT_EQ(pulses(), 1);
    // Waits longer than the quarter second that must pass between pulses.
    Simulate(0.3f);
    const Vector3 head = Controller().endModel->transform.Position();
    // The head has moved on meanwhile, so the new prop is placed from its current position and not
    // from the start of the path.
    SpawnProp(world, {head.x, kInTheBox.y, head.z + kInTheBox.z}, 10);
    Step(2);
    ASSERT_EQ(Swallowed().size(), 6u);
    EXPECT_EQ(pulses(), 2);
}

// Each addition stops at the limit of int: INT_MAX + 1 stays INT_MAX and INT_MIN - 1 stays
// INT_MIN. The pair -5 and 3 shows that ordinary negative sums are left alone.
TEST_F(TreeSuctionTest, TheRoomScoreHoldsAtTheIntLimitsInsteadOfWrapping) {
    struct Case {
        int first, second, score;
    };
    for (const Case& c : {Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX - 1, INT_MAX, INT_MAX},
                          Case{INT_MIN, -1, INT_MIN}, Case{-5, 3, -2}}) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
        // The room and the tree are shared by the cases, so the score is cleared each time and the
        // props are placed from wherever the head has got to.
        level.room->SetScore(0);
        SpawnProp(world, tree.head->transform.Position() + kInTheBox + Vector3{0.3f, 0, 0}, c.first);
        SpawnProp(world, tree.head->transform.Position() + kInTheBox + Vector3{-0.3f, 0, 0}, c.second);
        Controller().SetState(TreeState::Move);
        Step();
        EXPECT_EQ(level.room->Score(), c.score);
        EXPECT_EQ(level.scoreText->text, std::to_string(c.score));
    }
}

// A swallowed prop stays inside the box, so the search must pass it over. If it did not, the score
// would grow by 7 again and the list would hold the prop twice.
TEST_F(TreeSuctionTest, ASwallowedPropIsNotFoundAgain) {
    Prop& prop = SpawnProp(world, kInTheBox, 7);
    Controller().SetState(TreeState::Move);
    Step();
    ASSERT_EQ(Swallowed(), std::vector<Prop*>{&prop});
    Simulate(0.5f);  // the prop rides in the head, inside the box
    EXPECT_EQ(Swallowed(), std::vector<Prop*>{&prop});
    EXPECT_EQ(level.room->Score(), 7);
}

TEST_F(TreeSuctionTest, APropWorthFifteenScoresShowsItsTextAndEndsLastInTheList) {
    Prop& earlier = SpawnProp(world, kInTheBox, 3);
    Controller().SetState(TreeState::Move);
    Step();
    // Silences the speaker after the first swallow, so that a whoosh found below belongs to the
    // second.
    level.sounds->Stop();
    const Color red{1, 0, 0, 1};
    Prop& prop = SpawnProp(world, tree.head->transform.Position() + kInTheBox, 15, red);
    // Read before the step, because the swallow takes the prop away from this place.
    const Vector3 propAt = prop.transform().Position();
    Step();
    EXPECT_EQ(level.room->Score(), 18);
    EXPECT_EQ(Swallowed(), (std::vector<Prop*>{&earlier, &prop}));
    // Expecting exactly one entry also checks that the text is not shown twice, and that it takes
    // the prop's colour.
    EXPECT_EQ(TextsReading("15"), std::vector<Color>{red});
    WorldText* text = nullptr;
    for (WorldText* t : world.FindAll<WorldText>())
        if (t->text == "15") text = t;
    ASSERT_TRUE(text);
    EXPECT_LT(glm::distance(text->transform().Position(), propAt), 5.01f) << "it rises from where the prop stood";

    bool whooshed = false;
    // The speaker may be playing other clips, such as the prop's own sound, so one match among its
    // one-shots is enough.
    for (const OneShot& shot : level.sounds->Player().OneShots())
        whooshed = whooshed || shot.clip == Synth::GameClips().Find("whoosh");
    EXPECT_TRUE(whooshed) << "a whoosh clip plays on the speaker";
}

// Score texts are made with the level and shown again once they have finished, so swallow
// after swallow makes no new ones; a burst that finds none free adds what it needs, each text
// reads its own prop; when the tree goes, its texts go too.
TEST_F(TreeSuctionTest, ScoreTextsAreShownAgainAndGoWithTheTree) {
    // Counts the scene's root objects by name, which includes hidden texts. Together with
    // FloatingTextsShown this tells how many exist and how many are in use.
    const auto scoreTexts = [&] {
        int count = 0;
        for (const SceneObject* root : world.Roots()) count += root->name == "ScoreText";
        return count;
    };
    Controller().SetState(TreeState::Move);
    Step();
    const int made = scoreTexts();
    ASSERT_GT(made, 0) << "made with the level";
    EXPECT_TRUE(FloatingTextsShown().empty()) << "hidden until a swallow";
    for (const int score : {21, 22, 23}) {
        SCOPED_TRACE("the swallow worth " + std::to_string(score));
        const Prop& prop = SpawnProp(world, tree.head->transform.Position() + kInTheBox, score);
        const Vector3 propAt = prop.transform().Position();
        Step();
        const std::vector<const WorldText*> shown = FloatingTextsShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->text, std::to_string(score));
        EXPECT_LT(glm::distance(shown.front()->transform().Position(), propAt), 5.01f);
        // A text is used again after its animation has run, so its scale must be set back before
        // the next showing.
        EXPECT_NEAR(shown.front()->transform().LocalScale().x, 1, 1e-4f) << "full size again";
        // A second is enough for the text to finish and hide, which makes it free for the next
        // swallow.
        Simulate(1);
        EXPECT_TRUE(FloatingTextsShown().empty()) << "hidden once it has finished";
        EXPECT_EQ(scoreTexts(), made);
    }

    // Three more than exist, so every text is taken and exactly three have to be added.
    const int burst = made + 3;
    for (int i = 0; i < burst; ++i) SpawnProp(world, tree.head->transform.Position() + kInTheBox, 100 + i);
    Step();
    std::vector<std::string> reading;
    for (const WorldText* text : FloatingTextsShown()) reading.push_back(text->text);
    // The order of the texts does not matter here. The scores start at 100 and keep three digits,
    // so sorting them as strings matches their numeric order.
    std::sort(reading.begin(), reading.end());
    std::vector<std::string> scores;
    for (int i = 0; i < burst; ++i) scores.push_back(std::to_string(100 + i));
    EXPECT_EQ(reading, scores);
    EXPECT_EQ(scoreTexts(), burst);

    Simulate(0.3f);  // some still playing
    world.Destroy(*tree.root);
    Step();
    // The burst took every text, so they are all still playing when the tree goes, and destroying
    // it must not cut them short.
    EXPECT_EQ(scoreTexts(), burst) << "the playing ones finish first";
    Simulate(1);
    EXPECT_EQ(scoreTexts(), 0);
}

// The squash has two swings: wide and flat after 0.1 s, narrow and long after 0.2 s. By 0.35 s the
// scale has to be exactly 1 again, or repeated swallows would slowly deform the head.
TEST_F(TreeSuctionTest, TheHeadSquashesAfterASwallow) {
    SpawnProp(world, kInTheBox, 1);
    Controller().SetState(TreeState::Move);
    Step();
    const Transform& head = tree.head->transform;
    Simulate(0.1f);
    EXPECT_NEAR(head.LocalScale().x, 1.3f, 0.05f);
    EXPECT_NEAR(head.LocalScale().z, 0.8f, 0.05f);
    Simulate(0.1f);
    EXPECT_NEAR(head.LocalScale().x, 0.8f, 0.05f);
    EXPECT_NEAR(head.LocalScale().z, 1.2f, 0.05f);
    Simulate(0.15f);
    EXPECT_FLOAT_EQ(head.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(head.LocalScale().z, 1);
}

TEST_F(TreeSuctionTest, ASwallowDipsTheSuctionSoundForAThirdOfASecond) {
    SpawnProp(world, kInTheBox, 1);
    Controller().SetState(TreeState::Move);
    Step();
    // Starts above the resting volume of 0.8, so the first frame already sets it. The strict
    // comparison then keeps the earliest frame with the lowest volume.
    float lowest = 1;
    int lowestAt = 0;
    for (int frame = 1; frame <= 21; ++frame) {  // 0.35 s
        Step();
        if (tree.suction->volume < lowest) {
            lowest = tree.suction->volume;
            lowestAt = frame;
        }
    }
    EXPECT_NEAR(lowest, 0.2f, 0.005f) << "the dip reaches the damped volume";
    // The lowest point at 0.15 s, or frame 9, puts the end of the dip at 0.3 s, inside the 21
    // frames watched. Two frames of slack allow for where the steps fall.
    EXPECT_NEAR(lowestAt * kDt, 0.15f, 2 * kDt) << "halfway through the dip";
    EXPECT_NEAR(tree.suction->volume, 0.8f, 0.005f) << "back at rest when the dip ends";
    EXPECT_NEAR(tree.suction->pitch, 1.0f, 0.005f);
}

// The box reaches out in front of the head and turns with it. A long, thin box (wide across
// the face) shows both its offset and its orientation: with the head turned to face +x, the box
// lies along world z in front of the face.
TEST_F(TreeSuctionTest, TheSuctionBoxTurnsWithTheHead) {
    // These are half extents, so the box is 4 wide and 1 deep, centred 1.5 ahead. Turned to face
    // +x it covers x from 1 to 2 and z from -2 to 2, which takes in the prop at z = -1.8 but not
    // the one at x = 0.
    Controller()._vacuumZoneSize = {2, 0.5f, 0.5f};
    Controller().speed = 0;  // the head stays where it is and keeps the facing it is given
    tree.head->transform.SetRotation(Euler(0, 90, 0));
    struct Case {
        const char* where;
        Vector3 position;
        bool swallowed;
    };
    const Case cases[] = {
        {"in front of the turned face", {1.5f, 0, 0}, true},
        {"at the side of the turned face, along the box", {1.5f, 0, -1.8f}, true},
        {"where the face looked before it turned", {0, 0, 1.5f}, false},
    };
    std::vector<Prop*> props;
    for (const Case& c : cases) props.push_back(&SpawnProp(world, c.position, 1));
    Controller().SetState(TreeState::Move);
    Step();
    for (std::size_t i = 0; i < props.size(); ++i)
        EXPECT_EQ(!props[i]->activ, cases[i].swallowed) << cases[i].where;
}

// The prop lies in the box throughout, first while the tree is idle and then in VacuumProcess, so
// only the state keeps it from being swallowed.
TEST_F(TreeSuctionTest, NothingIsSwallowedOutsideMove) {
    SpawnProp(world, kInTheBox, 4);
    Step(3);
    Controller().SetState(TreeState::VacuumProcess);
    Step(3);
    EXPECT_TRUE(Swallowed().empty());
    EXPECT_EQ(level.room->Score(), 0);
}

TEST_F(TreeSuctionTest, TownspeopleWithinThirtyUnitsOfTheHeadPanic) {
    constexpr int kGroundLayer = 3;
    SceneObject& ground = world.CreateObject("Ground");
    ground.layer = kGroundLayer;
    // The box is 1 high, so its top, the ground the people stand on, lies at y = 0.
    ground.transform.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    const auto townsperson = [&](Vector3 at) -> NPCMover& {
        SceneObject& person = world.CreateObject("Townsperson");
        // Puts people on the props' layer, the one layer the tree's mask of 256 (1 << 8) holds.
        person.layer = kPropLayer;
        person.transform.SetPosition(at);
        person.AddComponent<BoxCollider>().SetSize({1, 2, 1});
        // Announced before the component is added, so the report about its missing parts is
        // expected whenever it comes.
        ExpectProblem("NPCMover 'Townsperson' lacks");  // no body, animation or parachute here
        NPCMover& mover = person.AddComponent<NPCMover>();
        mover._groundMask = {1u << kGroundLayer};
        return mover;
    };
    NPCMover& near = townsperson({0, 0, 29});  // its collider reaches inside the sphere
    // Its collider is 1 wide and starts at x = 30.5, just beyond the 30 units.
    NPCMover& far = townsperson({31, 0, 0});
    Controller().SetState(TreeState::Move);
    Step();
    EXPECT_EQ(near.State(), NPCState::Panic);
    EXPECT_NE(far.State(), NPCState::Panic);
    EXPECT_GT(glm::dot(near.transform().Forward(), Vec3::forward), 0.99f) << "it runs away from the head";
}

// The followers are checked in order, and only the first one past nine tenths of its run goes back
// to its start, which is 0 going forward and 1 going backward. With 0.95 and 0.97 the second
// restarts and the third waits for a later call.
TEST_F(TreeSuctionTest, WhoshWaveRestartsTheFirstFollowerPastNineTenthsOfItsRun) {
    using D = SplineDirection;
    struct Case {
        const char* name;
        D direction[3];
        double percent[3];
        double expected[3];
    };
    // As a double, 0.9f is slightly less than 0.9, so a double literal would already count as past
    // the threshold. Widening the float values puts the followers exactly on it, where they must
    // not restart.
    const double nearEnd = 0.9f, nearStart = 0.1f;  // the single-precision thresholds themselves
    const Case cases[] = {
        {"only the 2nd and 3rd past nine tenths", {D::Forward, D::Forward, D::Forward},
         {0.5, 0.95, 0.97}, {0.5, 0.0, 0.97}},
        {"all mid-run", {D::Forward, D::Forward, D::Forward}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}},
        {"backward, near the beginning", {D::Backward, D::Backward, D::Backward},
         {0.5, 0.05, 0.02}, {0.5, 1.0, 0.02}},
        {"the far end counts only in the direction of travel", {D::Backward, D::Forward, D::Forward},
         {0.95, 0.05, 0.93}, {0.95, 0.05, 0.0}},
        {"the thresholds are strict", {D::Forward, D::Backward, D::Forward},
         {nearEnd, nearStart, nearEnd}, {nearEnd, nearStart, nearEnd}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            tree.whoosh[i]->SetDirection(c.direction[i]);
            tree.whoosh[i]->SetPercent(c.percent[i]);
        }
        Controller().WhoshWave();
        // Exact comparison is right here: no step runs, so a follower holds either the percent it
        // was given or the end it was sent back to.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tree.whoosh[i]->Percent(), c.expected[i]) << c.name << ", follower " << i;
    }
}

// The rig's whoosh followers travel backward, so arriving at the beginning of the body is the end
// of their run, and that arrival sets off the pulse.
TEST_F(TreeSuctionTest, AWhooshReachingTheBeginningPulsesTheTail) {
    Step();  // wires the followers
    tree.whoosh[0]->SetPercent(0.05);
    // At 100 units a second one frame covers about 1.67 units, while 0.05 of the 10-unit body is
    // only 0.5, so the next step is sure to arrive.
    tree.whoosh[0]->SetFollowSpeed(100);
    Step();  // arrives at the beginning
    Simulate(0.1f);
    const Vector3 scale = tree.tail->transform.LocalScale();
    EXPECT_NEAR(scale.x, 1.1f, 0.03f);
    EXPECT_NEAR(scale.y, 0.9f, 0.03f);
    // Long enough for the pulse to end, after which the tail must be back at its normal scale.
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(tree.tail->transform.LocalScale().y, 1);
}

}  // namespace

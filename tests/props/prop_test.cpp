/*
 * Follows a prop from the moment the tree swallows it. Destroy at once reparents it to the tree's
 * head, switches it off as a target, shows its score and plays its sound; an animation then
 * carries it to the mouth and hides it after 0.9 s. The tests check the immediate part before any
 * step and the animated part by simulating up to chosen times.
 */
#include "props/prop.h"

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/render/world_text.h"
#include "props/prop_scene.h"
#include "props/text_up.h"

using namespace engine;

namespace {

class PropTest : public PropScene {};

// The expected text and colour stand beside the input, as a prop without a colour of its own must
// show its label in white.
struct ScoreTextCase {
    int score;
    std::optional<Color> color;
    const char* text;
    Color shown;
};

class PropScoreTextTest : public PropScene, public ::testing::WithParamInterface<ScoreTextCase> {};

TEST_P(PropScoreTextTest, DestroyTakesThePropOverOnceAndShowsItsScore) {
    const ScoreTextCase& c = GetParam();
    Prop& prop = NewProp("Chair", c.score, c.color);
    prop.transform().SetPosition({3, 0, 18});
    Step();
    WorldText* label = prop.gameObject().FindChild("Float/Label")->GetComponent<WorldText>();

    prop.Destroy(*tree);

    // The prop changes parent but not its place in the world, so the swallow animation starts from
    // where it stood.
    EXPECT_EQ(prop.gameObject().Parent(), head);
    EXPECT_NEAR(glm::distance(prop.transform().Position(), Vector3(3, 0, 18)), 0, 1e-4)
        << "world place kept";
    EXPECT_FALSE(prop.activ);
    EXPECT_FALSE(prop.coll->Enabled());
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color, c.shown);
    EXPECT_EQ(OneShotsOf("pop"), 1);

    // The physics query comes after a step, once the world has run with the collider disabled.
    Step();
    std::vector<Collider*> found;
    world.Get<PhysicsWorld>().OverlapBox(prop.transform().Position(), {5, 5, 5}, Quaternion(1, 0, 0, 0), found);
    EXPECT_TRUE(found.empty()) << "the suction box cannot find a swallowed prop again";
}

INSTANTIATE_TEST_SUITE_P(Scores, PropScoreTextTest,
                         ::testing::Values(ScoreTextCase{15, Color{1, 0.5f, 0, 1}, "+15",
                                                         Color{1, 0.5f, 0, 1}},
                                           ScoreTextCase{0, std::nullopt, "+0", Color::White()}),
                         [](const ::testing::TestParamInfo<ScoreTextCase>& info) {
                             return "Worth" + std::to_string(info.param.score);
                         });

// A subscriber must see the prop already under the head but not yet shrunk or moved, so the values
// are copied inside the callback.
TEST_F(PropTest, OnDestroySubscribersRunInsideDestroyBeforeAnyTransition) {
    Prop& prop = NewProp("Lamp", 5);
    Step();
    int calls = 0;
    Vector3 modelScale{0};
    Vector3 localPosition{0};
    prop.OnDestroy.Add([&] {
        ++calls;
        modelScale = prop.model->transform.LocalScale();
        localPosition = prop.transform().LocalPosition();
    });
    // Taken before Destroy, in the head's space, because afterwards the prop's local position is
    // measured from the head.
    const Vector3 before = head->transform.InverseTransformPoint(prop.transform().Position());

    prop.Destroy(*tree);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(modelScale, Vector3(1, 1, 1));
    EXPECT_NEAR(glm::distance(localPosition, before), 0, 1e-4);
}

// The times add up: 0.4 + 0.45 = 0.85 s is still visible, and 0.05 s more reaches the 0.9 s mark.
// The extra step keeps rounding of the summed steps from deciding the result.
TEST_F(PropTest, HidesAtNineTenthsOfASecondAndRestartsOneWhooshOnce) {
    Prop& prop = NewProp("Book", 3);
    Step();
    prop.Destroy(*tree);

    Simulate(0.4f);
    EXPECT_NEAR(glm::distance(prop.transform().LocalPosition(), Vector3(0, 0, 8)), 0, 0.1f)
        << "swung out in front of the mouth";
    Simulate(0.45f);  // 0.85 s
    EXPECT_TRUE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(WhooshesRestarted(), 0);

    Simulate(0.05f);  // 0.9 s
    Step();
    EXPECT_FALSE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(WhooshesRestarted(), 1)
        << "WhoshWave ran once: only the first parked whoosh went back";
    EXPECT_NEAR(glm::distance(prop.transform().LocalPosition(), Vector3(0, 0, 1)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(prop.model->transform.LocalScale(), Vector3(0.3f)), 0, 1e-4);
    EXPECT_NEAR(Angle(prop.transform().LocalRotation(), Euler(-90, 0, 0)), 0, 0.1f)
        << "tipped; the spin is a full turn";

    // Another second shows that the hiding step does not repeat and send back the second whoosh.
    Simulate(1);
    EXPECT_EQ(WhooshesRestarted(), 1);
    EXPECT_EQ(prop.gameObject().Parent(), head) << "a swallowed prop is kept, never deleted";
}

TEST_F(PropTest, APropWithoutItsPartsIsStillSwallowedAndSaysWhatItLacks) {
    // Announced before the prop is made and swallowed, and the order of the names is part of the
    // expected text.
    ExpectProblem("lacks feedbacksDestroy, model, coll, destroySounds, _textUp");
    Prop& prop = NewBareProp("Broken");
    Step();
    prop.Destroy(*tree);
    EXPECT_FALSE(prop.activ);
    Simulate(0.95f);
    EXPECT_FALSE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(WhooshesRestarted(), 1);
}

}  // namespace

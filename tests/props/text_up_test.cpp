#include "props/text_up.h"

#include <gtest/gtest.h>

#include "platform/render/world_text.h"
#include "support/near.h"
#include "props/prop_scene.h"

using namespace engine;

namespace {

// Both forms of Play: the rise (world up, bounce), the turn to the camera, then the shrink
// that waits for the turn, and the carrier's destruction at the shrink's end.
struct FloatCase {
    bool withColor;
    float rise;     // world units
    float riseEnd;  // seconds
    float turnEnd;  // seconds
    float goneAt;   // seconds
};

class TextUpTest : public PropScene, public ::testing::WithParamInterface<FloatCase> {
  protected:
    TextUpTest() {
        SceneObject& carrier = world.CreateObject("Float");
        carrier.transform.SetPosition({3, 2, 1});
        SceneObject& label = world.CreateObject("Label", &carrier);
        label.transform.SetLocalRotation(Euler(40, 70, 10));  // leaning: the rise is still world up
        text = &label.AddComponent<WorldText>();
        text->color = Color{0, 1, 0, 1};
        textUp = &carrier.AddComponent<TextUp>();
        textUp->text = text;
    }
    void Play(const FloatCase& c) {
        if (c.withColor) {
            textUp->Play("+7", Color{1, 0, 0, 1});
        } else {
            textUp->Play("+7");
        }
    }
    float FacingError() const {
        return Angle(text->transform().Rotation(), camera->transform().Rotation());
    }

    WorldText* text = nullptr;
    TextUp* textUp = nullptr;
};

TEST_P(TextUpTest, RisesAlongWorldUpFacesTheCameraShrinksAndGoes) {
    const FloatCase& c = GetParam();
    const Ref<SceneObject> carrier(&textUp->gameObject());
    const Quaternion leaning = text->transform().Rotation();
    Step();
    Play(c);
    EXPECT_EQ(text->text, "+7");
    EXPECT_EQ(text->color, (c.withColor ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1}));
    if (c.withColor) {
        EXPECT_NEAR(FacingError(), 0, 0.1f) << "turned to the camera at once";
    } else {
        EXPECT_NEAR(Angle(text->transform().Rotation(), leaning), 0, 0.1f) << "no turn at once";
    }

    Simulate(c.turnEnd);
    Step();
    EXPECT_NEAR(FacingError(), 0, 0.1f);
    Simulate(c.riseEnd - c.turnEnd);
    EXPECT_NEAR(glm::distance(text->transform().Position(), Vector3(3, 2 + c.rise, 1)), 0, 1e-4);

    Simulate(c.goneAt - c.riseEnd - 3 * kDt);
    EXPECT_TRUE(carrier) << "still shrinking";
    EXPECT_LT(text->transform().LocalScale().x, 0.2f);
    Simulate(4 * kDt);
    EXPECT_FALSE(carrier) << "the object carrying the TextUp is destroyed";
}

// A text kept for reuse hides at its end instead of going, and Reuse shows it again where it
// is asked for, its label placed, turned and sized as when it was kept, to play once more.
TEST_P(TextUpTest, AKeptTextHidesAtItsEndAndPlaysAgainAsItWasKept) {
    const FloatCase& c = GetParam();
    const Ref<SceneObject> carrier(&textUp->gameObject());
    const Transform& label = text->transform();
    const Vector3 keptAt = label.LocalPosition();
    const Quaternion keptTurn = label.LocalRotation();
    textUp->KeepForReuse();
    EXPECT_FALSE(textUp->Idle()) << "still showing";
    Step();
    Play(c);
    Simulate(c.goneAt + 4 * kDt);
    ASSERT_TRUE(carrier) << "kept, not destroyed";
    EXPECT_FALSE(carrier->ActiveSelf());
    EXPECT_TRUE(textUp->Idle());

    textUp->Reuse({-4, 1, 6}, kIdentity);
    EXPECT_TRUE(carrier->ActiveSelf());
    EXPECT_FALSE(textUp->Idle());
    EXPECT_TRUE(NearWithin(carrier->transform.Position(), Vector3(-4, 1, 6), 1e-5f));
    EXPECT_TRUE(NearWithin(label.LocalPosition(), keptAt, 1e-5f));
    EXPECT_NEAR(Angle(label.LocalRotation(), keptTurn), 0, 0.01f);
    EXPECT_TRUE(NearWithin(label.LocalScale(), Vector3(1), 1e-5f));
    Play(c);
    Simulate(c.riseEnd);
    EXPECT_NEAR(glm::distance(label.Position(), Vector3(-4, 1 + c.rise, 6)), 0, 1e-4);
    Simulate(c.goneAt - c.riseEnd + 4 * kDt);
    EXPECT_TRUE(textUp->Idle()) << "hidden again";

    textUp->EndReuse();
    Step();
    EXPECT_FALSE(carrier) << "a hidden text goes when its reuse ends";
}

INSTANTIATE_TEST_SUITE_P(Forms, TextUpTest,
                         ::testing::Values(FloatCase{true, 5, 0.5f, 0.5f, 0.8f},
                                           FloatCase{false, 2, 1.0f, 0.6f, 1.2f}),
                         [](const ::testing::TestParamInfo<FloatCase>& info) {
                             return std::string(info.param.withColor ? "WithColor" : "TextOnly");
                         });

}  // namespace

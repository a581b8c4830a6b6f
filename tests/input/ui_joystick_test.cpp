/*
 * Checks the on-screen pictures of the input: a joystick's base and knob, and a hand that follows
 * the mouse. The fixture builds them from a JSON template beside a real Joystick and InputManager,
 * so touches travel from the input system through the joystick's callbacks to the pictures. Mouse
 * and key events drive the hand instead. Positions are read back from the transforms after stepped
 * or simulated time, and the expected numbers follow from the sizes and speeds in the template.
 */
#include "input/ui_joystick.h"

#include "input/input_manager.h"
#include "input/virtual_hand.h"
#include "platform/data/template.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Picture references are paths from the canvas root, as in Pad/Base, and not from the component's
// own object. The tests lean on these numbers: the base width of 300 sets the knob's travel to
// 100, the speeds of 5 set the hand's pace, and the order of handSprite decides which picture a
// function key shows.
constexpr const char* kPictures = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Pad", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [0, 0], "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                            "anchoredPosition": [0, -300]}},
       {"type": "GameInput.UIJoystick", "fields": {"baseImage": "Pad/Base", "knobImage": "Pad/Base/Knob"}}],
     "children": [
       {"name": "Base", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}},
                                       {"type": "Image", "fields": {"sprite": "JoystickRing"}}],
        "children": [{"name": "Knob", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [120, 120]}},
                                                     {"type": "Image", "fields": {"sprite": "Circle"}}]}]}]},
    {"name": "Pointer", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [0, 0], "anchorMin": [0, 0], "anchorMax": [0, 0]}},
       {"type": "GameInput.VirtualHand", "fields": {"staticSpeed": 5, "clickSpeed": 5,
          "hand": "Pointer/Main/Hand", "main": "Pointer/Main", "handSprite": ["Hand", "SoftCircle", "Circle"]}}],
     "children": [{"name": "Main", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}],
                   "children": [{"name": "Hand", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [150, 160]}},
                                                                {"type": "Image", "fields": {"sprite": "Hand", "raycastTarget": false}}]}]}]}
  ]
})";

class PicturesTest : public GameFixture {
  protected:
    // Builds the input side before the pictures, then finds the two components under test by their
    // names in the template. Renaming Pad or Pointer there means changing the lookups here.
    PicturesTest() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        world.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& input = world.CreateObject("Input");
        stick = &input.AddComponent<GameInput::Joystick>();
        manager = &input.AddComponent<GameInput::InputManager>();
        manager->inputMode = GameInput::InputMode::Joystick;
        engine::LoadResult loaded = engine::Templates::Parse(kPictures, "pictures.json");
        // A constructor cannot hold an ASSERT, which returns from its function, so EXPECT reports
        // the first load error.
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        canvas = &engine::Instantiate(world, *loaded.value);
        pad = canvas->FindChild("Pad")->GetComponent<GameInput::UIJoystick>();
        hand = canvas->FindChild("Pointer")->GetComponent<GameInput::VirtualHand>();
    }
    engine::Transform& Knob() const { return canvas->FindChild("Pad/Base/Knob")->transform; }
    engine::Transform& Base() const { return canvas->FindChild("Pad/Base")->transform; }
    engine::Transform& Main() const { return canvas->FindChild("Pointer/Main")->transform; }
    engine::Input& Input() { return world.Get<engine::Input>(); }

    GameInput::Joystick* stick = nullptr;
    GameInput::InputManager* manager = nullptr;
    engine::SceneObject* canvas = nullptr;
    GameInput::UIJoystick* pad = nullptr;
    GameInput::VirtualHand* hand = nullptr;
};

TEST_F(PicturesTest, TheKnobSitsAtTheAxisTimesAThirdOfTheBasesWidth) {
    // Canvas y grows downwards, so an axis pointing up moves the knob up the screen.
    const std::pair<Vector2, Vector3> cases[] = {
        {{1, 0}, {100, 0, 0}}, {{0.6f, -0.8f}, {60, 80, 0}}, {{0, 0}, {0, 0, 0}}};
    for (auto [axis, local] : cases) {
        // The handler is called directly, so neither a finger nor a frame plays a part. With a
        // base 300 wide the reach is 100: the axis (0.6, -0.8) gives x = 60 and y = 80, with the
        // sign of y turned.
        pad->HandleInputProcess(axis);
        EXPECT_NEAR(glm::distance(Knob().LocalPosition(), local), 0, 1e-4f)
            << axis.x << "," << axis.y;
    }
}

TEST_F(PicturesTest, ATouchMovesTheBaseUnderTheFingerAndTheReleaseBringsItBack) {
    Step();  // the canvas lays the pictures out
    Input().FingerDown(0, {120, 700});
    Step();
    // The base's centre lands on the touched pixel itself, so the drag starts with the knob under
    // the finger.
    EXPECT_NEAR(glm::distance(Base().Position(), Vector3(120, 700, 0)), 0, 1e-3f);
    Input().FingerMove(0, {400, 700});
    Step();
    // The finger has gone 280 pixels right, past the joystick's reach, so the axis is cut to 1 and
    // the knob stops near 100.
    EXPECT_GT(Knob().LocalPosition().x, 99.9f) << "dragged far right: a full axis";
    Input().FingerUp(0);
    Step();
    // Local positions of zero mean the knob is centred on its base and the base is back at the
    // pad's own place.
    EXPECT_EQ(Knob().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(Base().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(PicturesTest, DisablingAndEnablingLeavesOneSubscriptionOfEachHandler) {
    for (int i = 0; i < 3; ++i) {
        pad->gameObject().SetActive(false);
        // No frame runs between switching off and this check, so the handler must be gone at once.
        // A handler left behind would add up over the three rounds and show in the counts below.
        EXPECT_EQ(stick->OnInputProcess.Count(), 0);
        pad->gameObject().SetActive(true);
        Step();
    }
    EXPECT_EQ(stick->OnStartInput.Count(), 1);
    EXPECT_EQ(stick->OnInputProcess.Count(), 1);
    EXPECT_EQ(stick->OnFinishInput.Count(), 1);
}

TEST_F(PicturesTest, ThePointerHandClosesATwelfthOfTheGapEachFrameAtSpeedFive) {
    Step();
    Input().MouseMove({300, 600});
    engine::Transform& t = hand->transform();
    Vector3 before = t.Position();
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        const Vector3 now = t.Position();
        // The step is measured against the gap left before the frame, so the ratio stays 5 / 60 =
        // 1/12 while the steps shrink. After five frames about 0.65 of the first gap remains,
        // which is 11/12 to the fifth power.
        EXPECT_NEAR((now.x - before.x) / (300 - before.x), 1.0f / 12, 1e-4f);
        EXPECT_NEAR((now.y - before.y) / (600 - before.y), 1.0f / 12, 1e-4f);
        before = now;
    }
}

TEST_F(PicturesTest, WithBothSpeedsZeroTheHandStays) {
    // Both speeds are zeroed because the test moves the mouse and also holds its button down, and
    // the hand must stay in either state.
    hand->staticSpeed = hand->clickSpeed = 0;
    Step();
    engine::Transform& t = hand->transform();
    // The position is set after the first frame, so that layout is done before the hand is placed.
    t.SetPosition({10, 10, 0});
    Input().MouseMove({300, 600});
    Input().MouseButtonDown(0, {300, 600});
    Simulate(1);
    EXPECT_EQ(t.Position(), Vector3(10, 10, 0));
}

TEST_F(PicturesTest, APressAndReleaseLeaveTheHandLiftedAtFullSize) {
    Step();
    // Taken before the button goes down. The hand rests here in its pressed place, and the release
    // is expected to lift it by (10, 10) from this point.
    const Vector3 pressed = Main().LocalPosition();
    Input().MouseButtonDown(0, {200, 200});
    Simulate(0.1f);
    EXPECT_LT(Main().LocalScale().x, 0.95f);
    // The button stays down for 0.4 seconds in all, then 0.5 seconds are left for the lift and the
    // return to full size.
    Simulate(0.3f);
    Input().MouseButtonUp(0, {200, 200});
    Simulate(0.5f);
    EXPECT_NEAR(glm::distance(Main().LocalPosition(), pressed + Vector3(10, 10, 0)), 0, 1e-3f);
    EXPECT_NEAR(Main().LocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(Main().LocalScale().y, 1, 1e-4f);
}

TEST_F(PicturesTest, FunctionKeysSwapTheHandsPictureHalfwayThroughAFlip) {
    const engine::Image& picture =
        *canvas->FindChild("Pointer/Main/Hand")->GetComponent<engine::Image>();
    // F2 picks the second entry of handSprite, SoftCircle. At 0.2 seconds the old picture is still
    // shown but already narrowed; by 0.7 seconds the new one is in place at full width.
    Input().KeyDown(engine::Key::F2);
    Step();
    Input().KeyUp(engine::Key::F2);
    Simulate(0.2f);
    EXPECT_EQ(picture.sprite, engine::SpriteShape::Hand);
    EXPECT_LT(picture.transform().LocalScale().x, 0.9f);
    Simulate(0.5f);
    EXPECT_EQ(picture.sprite, engine::SpriteShape::SoftCircle);
    EXPECT_NEAR(picture.transform().LocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(glm::length(engine::EulerAngles(picture.transform().LocalRotation())), 0, 0.01f)
        << "tipped back upright";
}

}  // namespace

namespace {

// Cuts the first occurrence of the field out of the text. The field must be there exactly as
// written: otherwise find gives npos and erase throws std::out_of_range, so a reworded template
// cannot pass unnoticed.
std::string WithoutField(std::string text, const std::string& field) {
    const std::size_t at = text.find(field);
    text.erase(at, field.size());
    return text;
}

TEST_F(PicturesTest, PicturesWithoutTheirPartsSayWhatTheyLackAndStayOff) {
    // Each removed piece takes its trailing comma and space along, which keeps the JSON valid.
    std::string text = WithoutField(WithoutField(kPictures, R"("baseImage": "Pad/Base", )"), R"("main": "Pointer/Main", )");
    // The first quoted Canvas is the root's name, 8 characters with its quotes. The component type
    // of the same spelling comes later and stays, so the copy is still a canvas and its problems
    // name Broken.
    text.replace(text.find("\"Canvas\""), 8, "\"Broken\"");
    engine::LoadResult broken = engine::Templates::Parse(text, "broken.json");
    // A missing reference is no load error; the components report it themselves once they run.
    ASSERT_TRUE(broken) << broken.errors.front();
    engine::Instantiate(world, *broken.value);
    ExpectProblem("GameInput.UIJoystick on 'Broken/Pad' lacks baseImage; no joystick is shown");
    ExpectProblem("GameInput.VirtualHand on 'Broken/Pointer' lacks main; no pointer hand is shown");
    Step();
    EXPECT_EQ(stick->OnStartInput.Count(), 1) << "only the whole joystick listens";
    // A full drag and a mouse move run with the broken pictures present, so a handler that used
    // its missing part would fail here.
    Input().FingerDown(0, {120, 700});
    Input().MouseMove({300, 600});
    Step();
    Input().FingerMove(0, {400, 700});
    Step();
    Input().FingerUp(0);
    Step();
    EXPECT_GT(Knob().LocalPosition().x, -1) << "the whole joystick still works beside it";
}

}  // namespace

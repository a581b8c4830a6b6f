/*
 * Sends touches through a running world and checks how they reach the joystick. A test queues a
 * finger event, runs a frame with Step, then reads the joystick, the manager or the lists that the
 * fixture's callbacks fill. The frame comes between event and check because the expected state is
 * that of a handled event. Some tests write inputMode directly to change the routing alone;
 * SetInputMode is called where the side effects of a switch are under test.
 */
#include "input/input_manager.h"

#include "platform/input/input_system.h"
#include "platform/render/renderer.h"
#include "support/game_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using GameInput::InputManager;
using GameInput::InputMode;

class InputManagerTest : public GameFixture {
  protected:
    // The screen size fixes every pixel used below: half of 540 by 960 is the centre, (270, 480).
    // The manager and the joystick share one object here.
    InputManagerTest() {
        world.Get<engine::Renderer>().SetScreenSize(540, 960);
        camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& object = world.CreateObject("Input");
        joystick = &object.AddComponent<GameInput::Joystick>();
        manager = &object.AddComponent<InputManager>();
        manager->inputMode = InputMode::Joystick;
        joystick->OnStartInput.Add([this](Vector2 p) { starts.push_back(p); });
        joystick->OnInputProcess.Add([this](Vector2 a) { axes.push_back(a); });
        joystick->OnFinishInput.Add([this] { ++finishes; });
    }
    /// The pixel whose ray meets the point `offset` away from the centre ray's point 10 units out.
    Vector2 PixelFor(Vector3 offset) const {
        // A zero offset gives the screen centre. The projected depth is dropped, since a finger
        // has only x and y.
        const Vector3 p = camera->WorldToScreenPoint(Vector3(0, 0, 10) + offset);
        return {p.x, p.y};
    }
    engine::Input& Fingers() { return world.Get<engine::Input>(); }

    const Vector2 centre{270, 480};
    engine::Camera* camera = nullptr;
    GameInput::Joystick* joystick = nullptr;
    InputManager* manager = nullptr;
    std::vector<Vector2> starts, axes;
    int finishes = 0;
};

TEST_F(InputManagerTest, TheJoystickTurnsADragTenUnitsOutIntoAUnitAxis) {
    struct Case {
        const char* name;
        Vector3 drag;  // world units at 10 units from the camera
        Vector2 axis;
    };
    // The second drag shows the scale: 0.75 units give 0.5, so 1.5 units make a full axis. Its z
    // holds the distance, as 0.75 * 0.75 + 9.9718 * 9.9718 is about 100. The first and last drags
    // go past the full axis and are cut to length 1.
    const Case cases[] = {
        {"three units right", {3, 0, 0}, {1, 0}},
        {"three quarters up", {0, 0.75f, -0.0282f}, {0, 0.5f}},  // z keeps the point 10 units out
        {"held still", {0, 0, 0}, {0, 0}},
        {"far up and right", {4, 4, 0}, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fingers().FingerDown(0, centre);
        Step();
        Fingers().FingerMove(0, PixelFor(c.drag));
        Step();
        EXPECT_NEAR(joystick->axis.x, c.axis.x, 2e-3f);
        EXPECT_NEAR(joystick->axis.y, c.axis.y, 2e-3f);
        EXPECT_NEAR(axes.back().x, c.axis.x, 2e-3f) << "reported every frame";
        EXPECT_LE(glm::length(joystick->axis), 1.0001f);
        // The release zeroes the axis before the next case and adds one finish per case, which
        // makes the 4 checked after the loop.
        Fingers().FingerUp(0);
        Step();
        EXPECT_EQ(joystick->axis, Vector2(0, 0));
    }
    EXPECT_EQ(finishes, 4);
}

TEST_F(InputManagerTest, TheFirstFingerIsTheJoysticksAndOthersAreIgnored) {
    Fingers().FingerDown(0, centre);
    Step();
    Fingers().FingerDown(1, {100, 100});
    Step();
    // ASSERT ends the test on a wrong count, before starts[0] is read.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], centre) << "the start callback carries the start pixel";
    // The manager lists the ignored finger too, yet lifting that finger must not finish the
    // joystick's drag.
    EXPECT_EQ(manager->fingers.size(), 2u);
    Fingers().FingerUp(1);
    Step();
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(joystick->finger);
    Fingers().FingerMove(0, PixelFor({3, 0, 0}));
    Step();
    Fingers().FingerUp(0);
    Step();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(joystick->axis, Vector2(0, 0));
    EXPECT_FALSE(joystick->finger);
    EXPECT_TRUE(manager->fingers.empty());
}

TEST_F(InputManagerTest, OtherModesHandTheJoystickNoFinger) {
    for (InputMode mode : {InputMode::None, InputMode::DrawLine}) {
        manager->inputMode = mode;
        Fingers().FingerDown(0, centre);
        Step();
        EXPECT_FALSE(joystick->finger);
        Fingers().FingerUp(0);
        Step();
    }
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(finishes, 0);
}

TEST_F(InputManagerTest, SetInputModeSwitchesTheJoysticksObjectAndFinishesAtOnce) {
    engine::SceneObject& pad = world.CreateObject("Pad");
    auto& padStick = pad.AddComponent<GameInput::Joystick>();
    // SetInputMode deactivates the joystick's object, so this joystick gets an object of its own
    // and the manager's stays active.
    manager->joystick = &padStick;
    int padFinishes = 0;
    padStick.OnFinishInput.Add([&] { ++padFinishes; });
    // A non-zero axis set by hand makes the later zero proof of a reset.
    padStick.axis = {0.5f, 0.5f};
    manager->SetInputMode(InputMode::DrawLine);
    EXPECT_FALSE(pad.ActiveSelf());
    EXPECT_EQ(padStick.axis, Vector2(0, 0));
    EXPECT_EQ(padFinishes, 1) << "even without a finger";
    manager->SetInputMode(InputMode::Joystick);
    EXPECT_TRUE(pad.ActiveSelf());
    manager->SetInputMode(InputMode::None);
    EXPECT_FALSE(pad.ActiveSelf());
    // Leaving Joystick mode and entering None each add a finish; the switch back to Joystick adds
    // none.
    EXPECT_EQ(padFinishes, 2);
}

TEST_F(InputManagerTest, AFingerTakenBeforeAModeChangeIsStillReleased) {
    Fingers().FingerDown(0, centre);
    Step();
    // The mode changes while the joystick holds the finger, so the release must follow the holder
    // and not the current mode.
    manager->inputMode = InputMode::None;
    Fingers().FingerUp(0);
    Step();
    EXPECT_FALSE(joystick->finger);
    EXPECT_EQ(finishes, 1);
}

TEST_F(InputManagerTest, DrawPathReportsScreenPixels) {
    auto& path = world.CreateObject("Path").AddComponent<GameInput::DrawPath>();
    std::vector<Vector2> reported;
    path.OnInputProcess.Add([&](Vector2 p) { reported.push_back(p); });
    Fingers().FingerDown(7, {100, 200});
    Step();
    // The finger is looked up after a frame has taken in its press, then handed over directly,
    // without the manager.
    path.SetFinger(Fingers().FindFinger(7));
    Fingers().FingerMove(7, {150, 260});
    Step();
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), Vector2(150, 260));
}

TEST_F(InputManagerTest, ASecondManagerIsRemovedAsADuplicate) {
    ExpectProblem("DOUBLE LOCAL");
    world.CreateObject("Second").AddComponent<InputManager>();
    Step();
    EXPECT_EQ(InputManager::Local(), manager);
    Fingers().FingerDown(0, centre);
    Step();
    EXPECT_EQ(starts.size(), 1u) << "the duplicate never subscribed";
}

}  // namespace

/*
 * Feeds scripted finger, mouse and key calls, and a few raw SDL events, into a world's Input and
 * checks what the world reports after it is stepped. Input is queued first and takes effect in the
 * next world.Step, so a test's results depend on how many steps lie between two calls. The drag
 * tests load a small template in which a FingerDragUpdater is bound by name to a test component,
 * and that component stores the vectors it is handed so a test can count and sum them. Other tests
 * read finger lists, button and key queries, notifications and log warnings directly. The fixture
 * fixes the screen at 540 by 960, and the expected pixels, shares and rays depend on that size.
 */
#include "platform/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

using namespace engine;

namespace {

// Stands for game code that takes a drag: registers SetDirection for bindings by name.
class Steer : public Component {
    // The string is the type name by which kSteeredTree both creates this component and names it
    // as the drag's target, so the two must stay equal.
    GW_COMPONENT(Steer, "Test.Steer")
    std::vector<Vector2> reports;
    // The handler captures this, so calls land in this instance's own list. The registered name
    // must match the "method" entry of the template's onDrag binding.
    void Awake() override {
        Methods<Vector2>::Register(*this, "SetDirection",
                                   [this](Vector2 v) { reports.push_back(v); });
    }
};

// With units of Pixels and a factor of 1 a reported vector equals the finger's movement on screen,
// so tests can compare reports with finger coordinates directly.
constexpr const char* kSteeredTree = R"({
  "name": "Tree",
  "components": [
    {"type": "Test.Steer"},
    {"type": "FingerDragUpdater", "fields": {
      "units": "Pixels", "factor": 1,
      "onDrag": [{"target": ".", "component": "Test.Steer", "method": "SetDirection"}]}}
  ]
})";

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This must precede Templates::Parse, which meets "Test.Steer" by name. SetUp runs before
        // each test, so the registration is repeated within one process.
        ComponentTypes::Register<Steer>();
        world.Get<Renderer>().SetScreenSize(540, 960);
    }
    SceneObject& SpawnTree() {
        LoadResult tree = Templates::Parse(kSteeredTree, "tree.json");
        // EXPECT is used because gtest's ASSERT macros return nothing, which does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(tree) << (tree.errors.empty() ? "" : tree.errors.front());
        return Instantiate(world, *tree.value);
    }
    World world;
    // Declared after world on purpose: members are initialised in declaration order, and this one
    // is obtained from world.
    Input& input = world.Get<Input>();
};

TEST_F(InputTest, ScriptedDragOf300PixelsReachesTheBoundHandlerAsFrameDeltas) {
    Steer& steer = *SpawnTree().GetComponent<Steer>();
    input.FingerDown(0, {270, 700});
    world.Step(0.02f);
    for (int x = 320; x <= 570; x += 50) {  // six moves of 50 px, one per frame
        input.FingerMove(0, {static_cast<float>(x), 700});
        world.Step(0.02f);
    }
    input.FingerUp(0);
    world.Step(0.02f);
    // The lift was handled by the step before; this extra step would add a ninth report if the
    // finger went on dragging after its release.
    world.Step(0.02f);

    ASSERT_EQ(steer.reports.size(), 8u) << "down frame, six moves, up frame; nothing after";
    // The moves make up the whole sum: 570 - 270 = 300, so the press and lift frames must add
    // zero. Report 0 is the press, which makes report 3 the third move, from 370 to 420.
    const Vector2 sum = std::accumulate(steer.reports.begin(), steer.reports.end(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(sum.x, 300);
    EXPECT_FLOAT_EQ(sum.y, 0);
    EXPECT_FLOAT_EQ(steer.reports[3].x, 50);
}

TEST_F(InputTest, MoveAndLiftInOneFrameStillReportsTheLastStretch) {
    Steer& steer = *SpawnTree().GetComponent<Steer>();
    input.FingerDown(3, {100, 100});
    world.Step(0.02f);
    // Move and lift are queued before the same step. The finger's last delta, (160 - 100, 80 -
    // 100) = (60, -20), has to be delivered although the finger is already up when the frame is
    // handled.
    input.FingerMove(3, {160, 80});
    input.FingerUp(3);
    world.Step(0.02f);
    ASSERT_EQ(steer.reports.size(), 2u);
    EXPECT_EQ(steer.reports[1], Vector2(60, -20));
}

TEST_F(InputTest, DisabledUpdaterReportsNothing) {
    SceneObject& tree = SpawnTree();
    tree.GetComponent<FingerDragUpdater>()->SetEnabled(false);
    input.FingerDown(0, {10, 10});
    input.FingerMove(0, {90, 10});
    world.Run(3, 0.02f);
    EXPECT_TRUE(tree.GetComponent<Steer>()->reports.empty());
}

TEST_F(InputTest, UnitsConvertScreenPixels) {
    // 540x960 is half the reference screen.
    struct Case {
        DragUnits units;
        float factor;
        Vector2 expected;
    };
    // Worked for an input of (108, -48). Pixels multiplies by the factor alone: 108 * 2 = 216.
    // ScaledPixels doubles because the screen is half the reference size. ScreenShare divides by
    // the screen's width and height first: 108 / 540 * 10 = 2 and -48 / 960 * 10 = -0.5.
    const Case cases[] = {
        {DragUnits::Pixels, 2, {216, -96}},
        {DragUnits::ScaledPixels, 1, {216, -96}},
        {DragUnits::ScreenShare, 10, {2, -0.5f}},
    };
    // One updater serves all the cases, so Convert has to read units and factor at the call and
    // must not keep what it derived from earlier values.
    FingerDragUpdater& updater = world.CreateObject("u").AddComponent<FingerDragUpdater>();
    for (const Case& c : cases) {
        updater.units = c.units;
        updater.factor = c.factor;
        const Vector2 got = updater.Convert({108, -48});
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << static_cast<int>(c.units);
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << static_cast<int>(c.units);
    }
}

TEST_F(InputTest, HeldArrowKeyDragsAtKeySpeed) {
    Steer& steer = *SpawnTree().GetComponent<Steer>();
    input.KeyDown(Key::Left);
    // At 600 px/s a frame of 0.05 s is worth 30 px, and ten frames make 300, negative because the
    // key is Left. The two steps after the release must add no report, unlike a finger, whose lift
    // frame still counts.
    world.Run(10, 0.05f);
    input.KeyUp(Key::Left);
    world.Run(2, 0.05f);
    ASSERT_EQ(steer.reports.size(), 10u);
    const Vector2 sum = std::accumulate(steer.reports.begin(), steer.reports.end(), Vector2(0, 0));
    EXPECT_NEAR(sum.x, -300, 1e-3) << "600 px/s for half a second";
}

TEST_F(InputTest, FingerNotificationsCarryALiveFingerThatReadsEmptyAfterItsFrame) {
    std::vector<std::string> journal;
    Ref<Finger> held;
    input.OnFingerDown.Add([&](Finger& f) {
        journal.push_back("down " + std::to_string(f.Id()));
        // Each press overwrites held, and finger 8 goes down last, so from here on held means
        // finger 8, the one that is moved and lifted below.
        held = &f;
    });
    input.OnFingerUp.Add([&](Finger& f) {
        journal.push_back("up " + std::to_string(f.Id()) + (f.IsUp() ? " lifted" : ""));
    });
    input.FingerDown(7, {50, 60});
    input.FingerDown(8, {10, 10});
    world.Step(0.02f);
    ASSERT_TRUE(held);
    EXPECT_EQ(input.Fingers().size(), 2u);
    input.FingerMove(8, {20, 30});
    input.FingerUp(8);
    world.Step(0.02f);
    // The plain list drops a finger in the step that handles its lift, while Fingers(true) keeps
    // it for that one frame. The following step ends the finger, and Refs to it then read empty.
    EXPECT_EQ(input.Fingers().size(), 1u);
    EXPECT_EQ(input.Fingers(true).size(), 2u) << "the lifted finger is still readable this frame";
    Ref<Finger> lifted = held;
    EXPECT_EQ(lifted->StartScreenPosition(), Vector2(10, 10));
    EXPECT_EQ(lifted->ScreenPosition(), Vector2(20, 30));
    world.Step(0.02f);
    EXPECT_FALSE(lifted);
    EXPECT_EQ(journal, (std::vector<std::string>{"down 7", "down 8", "up 8 lifted"}));
}

TEST_F(InputTest, SecondDownOfTheSameFingerIsIgnoredWithAWarning) {
    // The capture starts before the presses, so the warning is caught whether the second
    // FingerDown or the step logs it.
    LogCapture log;
    int downs = 0;
    input.OnFingerDown.Add([&](Finger&) { ++downs; });
    input.FingerDown(0, {1, 1});
    input.FingerDown(0, {2, 2});
    world.Step(0.02f);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "finger 0 is already down"), 1);
}

TEST_F(InputTest, MouseAndTouchEachMakeTheirFingerOnce) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;  // SDL's copy of a mouse press as a touch
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    input.HandleEvent(e);
    e.tfinger.touchId = 5;  // a real touch
    e.tfinger.fingerId = 42;
    // SDL gives touch positions as shares of the window, so 0.5 * 540 = 270 and 0.25 * 960 = 240
    // are the pixels expected below.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    input.HandleEvent(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;  // SDL's copy of that touch as a mouse press
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    // Three events have gone in, but two of them carry SDL's markers for copied input. Without
    // that filter one physical press would count as two fingers.
    input.HandleEvent(m);
    world.Step(0.02f);
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_EQ(input.Fingers()[0]->Id(), 42);
    EXPECT_EQ(input.Fingers()[0]->ScreenPosition(), Vector2(270, 240));

    // The mouse now makes a finger under its own id, while touch finger 42 is still down.
    input.MouseButtonDown(0, {30, 40});
    world.Step(0.02f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ASSERT_NE(input.FindFinger(Input::kMouseFinger), nullptr);
    input.MouseMove({35, 45});
    world.Step(0.02f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.FindFinger(Input::kMouseFinger)->ScreenDelta(), Vector2(5, 5));
    EXPECT_EQ(input.PointerPosition(), Vector2(35, 45));
    input.MouseButtonUp(0, {35, 45});
    world.Step(0.02f);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The mouse finger is already absent in the very frame in which GetMouseButtonUp is true, as
    // with any finger looked up in its lift frame.
    EXPECT_EQ(input.FindFinger(Input::kMouseFinger), nullptr);
}

TEST_F(InputTest, KeyQueriesSeePressAndReleaseFrames) {
    ASSERT_TRUE(input.TapKey("Space"));
    world.Step(0.02f);
    // A tap puts press and release in one frame, so both edge queries are true although the key
    // does not count as held.
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    input.KeyDown(Key::F2);
    world.Step(0.02f);
    EXPECT_TRUE(input.GetKeyDown(Key::F2));
    input.KeyDown(Key::F2);  // a repeat while held is no new press
    world.Step(0.02f);
    EXPECT_TRUE(input.GetKey(Key::F2));
    EXPECT_FALSE(input.GetKeyDown(Key::F2));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));

    LogCapture log;
    EXPECT_FALSE(input.TapKey("NoSuchKey"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no key named 'NoSuchKey'"), 1);
}

TEST_F(InputTest, KeyNamesFollowSdl) {
    // The lower-case name checks that lookup ignores case, as SDL's own key name lookup does.
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("A"), Key::A);
    EXPECT_EQ(KeyFromName("F3"), Key::F3);
    EXPECT_EQ(KeyFromName("Left"), Key::Left);
    EXPECT_EQ(KeyName(Key::Escape), "Escape");
    EXPECT_EQ(KeyName(Key::A), "A");
}

TEST_F(InputTest, ReleaseAllLetsGoOfEveryFingerAndKey) {
    input.FingerDown(1, {5, 5});
    input.MouseButtonDown(0, {6, 6});
    input.KeyDown(Key::D);
    world.Step(0.02f);
    ASSERT_EQ(input.Fingers().size(), 2u);
    int cancelled = 0;
    // IsCancelled adds 0 or 1, so the total of 2 means that the touch finger and the mouse finger
    // were both marked as cancelled, not merely lifted.
    input.OnFingerUp.Add([&](Finger& f) { cancelled += f.IsCancelled(); });
    input.ReleaseAll();
    world.Step(0.02f);
    EXPECT_EQ(cancelled, 2);
    EXPECT_TRUE(input.Fingers().empty());
    EXPECT_FALSE(input.GetKey(Key::D));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, FingerWorldPositionsLieAtTheDistanceAlongTheRayFromTheCamera) {
    Camera& cam = world.CreateObject("cam").AddComponent<Camera>();
    cam.transform().SetPosition({1, 2, 3});
    cam.transform().SetRotation(Euler(0, 90, 0));  // looking along +X, its right is -Z
    // (270, 480) is the centre of the screen, so its ray runs straight along the camera's +X and
    // reaches (1 + 10, 2, 3) at distance 10.
    input.FingerDown(0, {270, 480});
    world.Step(0.02f);
    input.FingerMove(0, {400, 480});
    world.Step(0.02f);
    const Finger& f = *input.FindFinger(0);
    EXPECT_NEAR(glm::distance(f.StartWorldPosition(10, cam), Vector3(11, 2, 3)), 0, 1e-4);
    const Vector3 now = f.WorldPosition(10, cam);
    // Off centre the 10 is still measured along the ray from the camera, not as depth along its
    // forward axis. Moving the finger sideways alone leaves the height at 2.
    EXPECT_NEAR(glm::distance(now, Vector3(1, 2, 3)), 10, 1e-4);
    EXPECT_LT(now.z, 3) << "right of the centre is the camera's right";
    EXPECT_NEAR(now.y, 2, 1e-4);
}

}  // namespace

/*
 * Exercises the UI components inside a real World: a JSON canvas is parsed and instantiated, then
 * driven through window calls, synthetic fingers, keys and scripted clicks. Effects are read back
 * from the components, from a probe component that the JSON bindings call by method name, from
 * captured log warnings and from the renderer's statistics. Layout, transitions and input advance
 * as the world is stepped, so the tests mix checks made straight after a call with checks made
 * after enough fixed steps. The menu starts inactive, so tests that touch its controls open it
 * first. A separate test at the end does the same for a 3D model shown inside a window.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

using namespace engine;

namespace {

// A panel's game side: counts its when-enabled steps and the clicks bound to it.
class PanelProbe : public Component {
    GW_COMPONENT(PanelProbe, "Test.PanelProbe")
    PanelProbe() {
        // These strings are what the bindings in the screen JSON name as "method", so the two must
        // be changed together.
        RegisterMethod("OnClickStart", [this] { ++clicks; });
        RegisterMethod("Off", [this] { ++offs; });
        Methods<bool>::Register(*this, "SetMusic", [this](bool on) { music.push_back(on); });
    }
    void OnEnable() override { ++enables; }
    int enables = 0;
    int clicks = 0;
    int offs = 0;
    std::vector<bool> music;
};

// The layout is written in reference pixels, which equal screen pixels at 1080 x 1920. Overlay
// comes after Menu among the children and stretches over the whole canvas, so once active it
// covers the menu's controls. The two transition lengths, 0.3 s to open and 0.2 s to close, set
// the step counts used throughout the tests.
constexpr const char* kScreen = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Menu", "active": false,
     "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "UiWindow", "fields": {
         "openTransition": {"duration": 0.3, "scale": 0.5, "alpha": 0, "ease": "Back"},
         "closeTransition": {"duration": 0.2, "scale": 0.5, "alpha": 0, "ease": "Smooth"}}},
       {"type": "Test.PanelProbe"}],
     "children": [
       {"name": "StartButton",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "pivot": [0.5, 1], "sizeDelta": [400, 150], "anchoredPosition": [0, -200]}},
          {"type": "Image", "fields": {"sprite": "RoundedRect", "cornerRadius": 30}},
          {"type": "Button", "fields": {
            "onClick": [{"target": "Menu", "component": "Test.PanelProbe", "method": "OnClickStart"}]}}]},
       {"name": "MusicToggle",
        "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
          {"type": "Image"},
          {"type": "Toggle", "fields": {"isOn": true,
            "onGraphic": "Menu/MusicToggle/On", "offGraphic": "Menu/MusicToggle/Off",
            "onValueChanged": [{"target": "Menu", "component": "Test.PanelProbe", "method": "SetMusic"}],
            "onTurnedOff": [{"target": "Menu", "component": "Test.PanelProbe", "method": "Off"}]}}],
        "children": [{"name": "On"}, {"name": "Off"}]}
     ]},
    {"name": "Overlay", "active": false,
     "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]}
  ]
})";

class UiTest : public ::testing::Test {
  protected:
    // The probe type is registered before the screen is parsed and instantiated, because the JSON
    // names it. The pointers taken here belong to objects of the world and stay usable while the
    // menu is inactive.
    UiTest() {
        ComponentTypes::Register<PanelProbe>();
        // Half the reference size in both directions, so one reference pixel becomes half a screen
        // pixel in the tests that keep this size.
        world.Get<Renderer>().SetScreenSize(540, 960);
        LoadResult screen = Templates::Parse(kScreen, "screen.json");
        EXPECT_TRUE(screen) << (screen.errors.empty() ? "" : screen.errors.front());
        canvas = &Instantiate(world, *screen.value);
        menu = canvas->FindChild("Menu");
        window = menu->GetComponent<UiWindow>();
        probe = menu->GetComponent<PanelProbe>();
    }
    // Runs 20 steps of 0.02 s, 0.4 s in all, which outlasts the 0.3 s opening transition, so
    // callers find the menu at full size and alpha.
    void OpenMenu() {
        window->Open();
        world.Run(20, 0.02f);
    }
    // The press and the lift go into separate steps, so the UI sees the finger held for one step
    // before it is released. World.Step is what makes it act on the input.
    void Tap(Vector2 pixel) {
        input.FingerDown(0, pixel);
        world.Step(0.02f);
        input.FingerUp(0);
        world.Step(0.02f);
    }
    Button& StartButton() const { return *menu->FindChild("StartButton")->GetComponent<Button>(); }

    World world;
    // Bound from the world in its initialiser, so it has to stay declared after it: members are
    // initialised in declaration order.
    Input& input = world.Get<Input>();
    SceneObject* canvas = nullptr;
    SceneObject* menu = nullptr;
    UiWindow* window = nullptr;
    PanelProbe* probe = nullptr;
};

// At scale 0.5 the 400 x 150 button becomes 200 x 75. Its centre is at x = 270, so the left edge
// is 270 - 100 = 170. Its bottom is 960 - 200 * 0.5 = 860, so the top is 860 - 75 = 785, with y
// growing downwards. The taps at (270, 820) in later tests rely on this rectangle.
TEST_F(UiTest, CanvasScalesTheReferenceLayoutOntoTheScreen) {
    OpenMenu();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->Scale(), 0.5f);
    const UiRect r = menu->FindChild("StartButton")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 170);  // 400 reference pixels wide, centred, 200 above the bottom
    EXPECT_FLOAT_EQ(r.y, 785);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 75);
}

// The button hangs from the bottom edge, so its distance to that edge must survive a change of
// height. A move made through the Transform has to be taken into anchoredPosition, or the next
// layout would put the button back.
TEST_F(UiTest, AnchorsKeepTheirPlaceWhenTheScreenChangesAndCodeMovesStay) {
    world.Get<Renderer>().SetScreenSize(1080, 1920);
    OpenMenu();
    RectTransform& button = *menu->FindChild("StartButton")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(button.ScreenRect().y + button.ScreenRect().height, 1920 - 200);
    Transform& t = button.transform();
    // Local y grows downwards here, so adding 50 turns the offset of -200 into -150 and leaves the
    // button 150 pixels above the bottom.
    t.SetLocalPosition(t.LocalPosition() + Vector3(0, 50, 0));  // code nudges it down
    world.Get<Renderer>().SetScreenSize(1080, 2400);            // a taller phone, same width
    // Both changes, the nudge and the new height, meet in this one step, so neither may overwrite
    // the other: the bottom edge lands at 2400 - 150 = 2250.
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(button.ScreenRect().y + button.ScreenRect().height, 2400 - 150);
    EXPECT_EQ(button.anchoredPosition, Vector2(0, -150));
}

TEST_F(UiTest, ClickOnAButtonPathOrNameFiresOnce) {
    OpenMenu();
    EXPECT_TRUE(ClickButton(world, "Canvas/Menu/StartButton"));
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_TRUE(ClickButton(world, "StartButton"));
    EXPECT_EQ(probe->clicks, 2);

    // Capturing starts after the two successful clicks, so the count below covers the refused
    // ones.
    LogCapture log;
    StartButton().interactable = false;
    EXPECT_FALSE(ClickButton(world, "StartButton"));
    StartButton().interactable = true;
    window->Close();
    // 0.4 s is twice the closing time, so the menu is inactive by now, not merely closing.
    world.Run(20, 0.02f);
    EXPECT_FALSE(ClickButton(world, "StartButton")) << "its panel is closed";
    EXPECT_FALSE(ClickButton(world, "NoSuchButton"));
    EXPECT_EQ(probe->clicks, 2);
    // One warning for each refusal: not interactable, panel closed, no such button.
    EXPECT_EQ(log.Count(LogLevel::Warning, "UI: "), 3);
}

// One click has to reach both kinds of listener, the binding from the JSON and the subscriber
// added in code.
TEST_F(UiTest, ATapOnTheButtonClicksOnceAndShowsThePressedLook) {
    OpenMenu();
    int clicked = 0;
    StartButton().OnClicked.Add([&] { ++clicked; });
    // Inside the button, which spans x 170 to 370 and y 785 to 860 on this screen.
    input.FingerDown(0, {270, 820});
    world.Step(0.02f);
    EXPECT_TRUE(StartButton().IsPressed());
    EXPECT_EQ(probe->clicks, 0) << "the click comes at the lift";
    input.FingerUp(0);
    world.Step(0.02f);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(StartButton().IsPressed());

    input.MouseButtonDown(0, {200, 800});  // the mouse presses like a finger
    // Down and up both arrive before a single step, and such a quick press must still count as a
    // click.
    input.MouseButtonUp(0, {200, 800});
    world.Step(0.02f);
    EXPECT_EQ(probe->clicks, 2);
}

// Goes through four ways a press can fail to click, and checks the count once at the end, so a
// click from any of them breaks the test.
TEST_F(UiTest, NoClickWhenTheFingerLeavesOrSomethingCoversTheButton) {
    OpenMenu();
    input.FingerDown(0, {270, 820});
    world.Step(0.02f);
    // Far above the button's top edge at 785, with the finger still down; the lift that follows
    // happens out here too.
    input.FingerMove(0, {270, 300});
    world.Step(0.02f);
    EXPECT_FALSE(StartButton().IsPressed()) << "a finger off the button shows it released";
    input.FingerUp(0);
    world.Step(0.02f);
    input.FingerDown(1, {270, 820});
    world.Step(0.02f);
    input.ReleaseAll();  // the window lost focus: no click
    world.Step(0.02f);
    Tap({20, 20});  // on nothing
    // The overlay has an image but no button, so it takes the tap itself and nothing reaches the
    // button beneath.
    canvas->FindChild("Overlay")->SetActive(true);
    Tap({270, 820});
    EXPECT_EQ(probe->clicks, 0);
}

// Covers a press that began before the close, a fresh tap during it and a click by name. All three
// must come to nothing although the menu object is still active.
TEST_F(UiTest, AClosingWindowTakesNoTapsNorScriptClicks) {
    OpenMenu();
    input.FingerDown(0, {270, 820});
    world.Step(0.02f);
    window->Close();  // the window starts closing under a finger that pressed its button
    input.FingerUp(0);
    world.Step(0.02f);
    // One step of 0.02 s into a 0.2 s transition. The tap below adds two more, so the scripted
    // click still meets a closing window and not an inactive one.
    ASSERT_TRUE(window->IsClosing());
    Tap({270, 820});
    LogCapture log;
    EXPECT_FALSE(ClickButton(world, "StartButton"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "StartButton"), 1);
    EXPECT_EQ(probe->clicks, 0);

    OpenMenu();
    Tap({270, 820});
    EXPECT_EQ(probe->clicks, 1) << "open again, it takes taps";
}

// The probe's enable count stands for the panel's own start-up work, which must run for each real
// opening and not for repeated calls on a window that is already on.
TEST_F(UiTest, OpeningAWindowRunsItsPanelsEnableStepOncePerOpening) {
    EXPECT_FALSE(window->IsOn());
    window->Open();
    // Checked without a step: the enable step runs inside Open.
    EXPECT_EQ(probe->enables, 1);
    EXPECT_TRUE(menu->ActiveSelf());
    window->Open();  // already opening: nothing
    world.Step(0.02f);
    EXPECT_TRUE(window->IsAnimating());
    EXPECT_GT(window->alpha, 0);
    EXPECT_LT(window->alpha, 1);
    EXPECT_LT(menu->transform.LocalScale().x, 1);
    // With the step above this makes 0.4 s, past the 0.3 s transition.
    world.Run(19, 0.02f);
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(menu->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(window->alpha, 1);
    window->SetOn(true);
    EXPECT_EQ(probe->enables, 1);

    window->Close();
    // IsOn turns false at the call, while the object stays active until the transition has ended.
    EXPECT_FALSE(window->IsOn());
    // 0.1 s, half of the closing. The ten steps after it bring the total to 0.3 s and the object
    // goes inactive.
    world.Run(5, 0.02f);
    EXPECT_TRUE(menu->ActiveSelf()) << "still closing";
    world.Run(10, 0.02f);
    EXPECT_FALSE(menu->ActiveSelf());

    window->Open();
    EXPECT_EQ(probe->enables, 2);
    world.Run(20, 0.02f);
    window->Close();
    world.Run(3, 0.02f);
    // The object has not been inactive since the last opening, only 0.06 s have passed, yet this
    // counts as a new opening and the enable step must run again.
    window->Open();  // during the closing transition
    EXPECT_EQ(probe->enables, 3);
    // Runs well past the moment the interrupted closing would have deactivated the menu.
    world.Run(30, 0.02f);
    EXPECT_TRUE(menu->ActiveSelf()) << "the interrupted closing does not end it";
    EXPECT_TRUE(window->IsOn());
    EXPECT_EQ(menu->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(window->alpha, 1);
}

// A transition of zero length still has to write its end values and cancel the one running before
// it. Otherwise the old closing would go on shrinking the window and finally hide it.
TEST_F(UiTest, InstantTransitionsEndWithinTheFrameAndStopTheOnesTheyReplace) {
    window->openTransition.duration = 0;
    OpenMenu();
    window->Close();
    world.Run(3, 0.02f);  // part of the way closed
    window->Open();
    world.Step(0.02f);
    EXPECT_EQ(menu->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(window->alpha, 1);
    EXPECT_FALSE(window->IsAnimating());
    // The replaced closing had 0.14 s left, so 0.4 s would show whether it was still running.
    world.Run(20, 0.02f);
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_EQ(menu->transform.LocalScale(), Vector3(1, 1, 1));
    window->closeTransition.duration = 0;
    window->Close();
    world.Step(0.02f);
    EXPECT_FALSE(menu->ActiveSelf());
}

// The binding's target is inactive when the click comes, so finding the component and calling its
// method must not depend on the target being active. The opener hangs on the canvas, outside the
// menu, and can therefore be clicked.
TEST_F(UiTest, ButtonsBoundToTheWindowOpenAndCloseItWhileItIsInactive) {
    SceneObject& opener = world.CreateObject("Opener", canvas);
    opener.AddComponent<RectTransform>();
    Button& b = opener.AddComponent<Button>();
    b.onClick.push_back({.target = menu, .component = "UiWindow", .method = "Open"});
    EXPECT_TRUE(ClickButton(world, "Opener"));
    EXPECT_TRUE(window->IsOn());
    EXPECT_EQ(probe->enables, 1);
}

// Listens both in code and through the JSON bindings, and checks that the two agree. The starting
// graphics come from isOn in the JSON, before any change event.
TEST_F(UiTest, AToggleSetToItsStateRaisesNothingAndAChangeRaisesOnce) {
    OpenMenu();
    SceneObject& node = *menu->FindChild("MusicToggle");
    Toggle& toggle = *node.GetComponent<Toggle>();
    int ons = 0, offs = 0;
    std::vector<bool> changes;
    toggle.OnTurnedOn.Add([&] { ++ons; });
    toggle.OnTurnedOff.Add([&] { ++offs; });
    toggle.OnValueChanged.Add([&](bool v) { changes.push_back(v); });
    EXPECT_TRUE(node.FindChild("On")->ActiveSelf());
    EXPECT_FALSE(node.FindChild("Off")->ActiveSelf());

    toggle.SetIsOn(true);
    EXPECT_EQ(ons + offs, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(probe->music.empty());

    // Called twice on purpose: the first is a change, the second repeats the current state and
    // must stay silent.
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(offs, 1);
    EXPECT_EQ(probe->offs, 1);
    EXPECT_EQ(probe->music, std::vector<bool>{false});
    EXPECT_FALSE(node.FindChild("On")->ActiveSelf());
    EXPECT_TRUE(node.FindChild("Off")->ActiveSelf());

    EXPECT_TRUE(ClickButton(world, "MusicToggle"));  // a click flips it
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(probe->music, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, WindowCloserClosesTheLatestOpenedOnBack) {
    SceneObject& second = world.CreateObject("Settings", canvas);
    second.AddComponent<RectTransform>();
    UiWindow& settings = second.AddComponent<UiWindow>();
    WindowCloser& closer = canvas->AddComponent<WindowCloser>();
    // Both windows are open when the key comes, so the closer has to choose between them. Settings
    // is opened second and is the one that must go.
    closer.windows = {window, &settings};
    // A newly created object is active, so it is switched off to let Open do a real opening.
    second.SetActive(false);
    OpenMenu();
    settings.Open();
    world.Run(20, 0.02f);
    // Pressed and released before the next step, which must still register as one press of Back.
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    world.Run(20, 0.02f);
    EXPECT_FALSE(settings.IsOn());
    EXPECT_TRUE(window->IsOn());
    closer.CloseAll();
    EXPECT_FALSE(window->IsOn());
}

TEST_F(UiTest, AnOpeningWindowCallsItsOnOpenBindingsOnceAsItBegins) {
    // The binding makes the new window close the menu, as when one screen replaces another.
    SceneObject& second = world.CreateObject("Results", canvas);
    second.AddComponent<RectTransform>();
    UiWindow& results = second.AddComponent<UiWindow>();
    results.onOpen.push_back({.target = menu, .component = "UiWindow", .method = "Close"});
    second.SetActive(false);
    OpenMenu();
    world.Run(20, 0.02f);
    ASSERT_TRUE(window->IsOn());

    results.Open();
    EXPECT_FALSE(window->IsOn()) << "the window it replaces begins to close at once";
    // The menu is opened again while the results window is on. If the next Open called the
    // bindings once more, the menu would close again and the last check would fail.
    window->Open();
    results.Open();  // already open: no second call
    world.Run(20, 0.02f);
    EXPECT_TRUE(results.IsOn());
    EXPECT_TRUE(window->IsOn());
}

TEST_F(UiTest, ScreenTextsAndImagesOfActiveObjectsAreDrawn) {
    OpenMenu();
    // The menu's On and Off graphics are objects without an Image, so they add no quads.
    const int before = world.Get<Renderer>().Stats().uiQuads;
    EXPECT_EQ(before, 2) << "the button and the toggle; the overlay is inactive";
    SceneObject& caption = world.CreateObject("Caption", menu);
    caption.AddComponent<RectTransform>().sizeDelta = {600, 200};
    caption.AddComponent<ScreenText>().text = "<wave>LEVEL 1\nCLEAN!</wave>";
    world.Step(0.02f);
    EXPECT_GT(world.Get<Renderer>().Stats().uiQuads, before) << "the glyphs are drawn";
}

}  // namespace

namespace {

// Two different meshes at different depths of the hierarchy, so the model costs two batches, and
// the disabled renderers have to be searched for below Hat.
constexpr const char* kModelWindow = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Window",
     "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "UiModel"}],
     "children": [
       {"name": "Hat", "children": [
         {"name": "Brim", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder"}}]},
         {"name": "Top", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]}]}]}]
})";

// A single mesh, so the draw count falls from two batches to one when it replaces the first model.
constexpr const char* kOtherModel = R"({
  "name": "Cone", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cone"}}]
})";

}  // namespace

TEST(UiModelTest, ItsModelLeavesTheSceneAndDrawsOnTheScreenOneBatchPerMesh) {
    World world;
    SceneObject& camera = world.CreateObject("Camera");
    camera.transform.SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    LoadResult screen = Templates::Parse(kModelWindow, "model_window.json");
    ASSERT_TRUE(screen) << screen.errors.front();
    Instantiate(world, *screen.value);
    world.Step(0.016f);
    Renderer& r = world.Get<Renderer>();
    EXPECT_EQ(r.Stats().instances, 0) << "the model sits in the window, not in the scene";
    EXPECT_EQ(r.Stats().drawCalls, 1 + 2) << "the sky and one batch per mesh of the model";
    // The parts' own renderers are switched off, which keeps them out of the scene pass while the
    // window still draws their meshes.
    for (const MeshRenderer* part : world.Find("Canvas/Window/Hat")->GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_FALSE(part->Enabled());

    LoadResult other = Templates::Parse(kOtherModel, "cone.json");
    ASSERT_TRUE(other) << other.errors.front();
    // Show builds the model from the parsed template and returns the new object, placed under the
    // window.
    SceneObject& shown = world.Find("Canvas/Window")->GetComponent<UiModel>()->Show(*other.value);
    world.Step(0.016f);
    EXPECT_EQ(shown.Parent(), world.Find("Canvas/Window"));
    EXPECT_EQ(r.Stats().drawCalls, 1 + 1) << "the shown model replaces what was there";
    world.Find("Canvas/Window")->SetActive(false);
    world.Step(0.016f);
    // What remains is the sky.
    EXPECT_EQ(r.Stats().drawCalls, 1) << "a hidden window draws no model";
}

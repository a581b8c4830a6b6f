/*
 * Checks how component fields become text and how the overlay window shows over a real frame. The
 * text tests pass a component's Describe through FieldText and compare the resulting name and
 * value lines. The window test opens an offscreen window, starts OpenGL on the world's renderer,
 * creates the overlay and then steps the world, reading pixels back from a screenshot. That order
 * matters, since creating the overlay without an OpenGL renderer gives null.
 */
#include "platform/debug/debug_overlay.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/component_types.h"
#include "platform/debug/field_text.h"
#include "platform/input/input_system.h"
#include "platform/render/renderer.h"

using namespace engine;

namespace {
enum class Gait { Walk, Run };
}
// The names follow the order of the enumerators, so Run, the second, reads as "Run". The unnamed
// namespace is closed around this line so that the macro expands at global scope.
GW_ENUM_NAMES(Gait, "Walk", "Run");

namespace {

struct Stop {
    Vector3 at{0, 0, 0};
    float wait = 0;
    // wait is added before at, yet the expected text has at first: inside a nested object the keys
    // read in alphabetical order, not in describe order.
    void Describe(Fields& f) { f.Add("wait", wait).Add("at", at); }
};

// Has one field for each kind of value the text must handle: numbers, a flag, a string, an enum, a
// vector, lists of plain and of described values, and references both set and unset.
class Walker : public Component {
    GW_COMPONENT(Walker, "Test.Walker")
    float speed = 0.1f;
    int laps = 3;
    bool loud = true;
    std::string label = "tree";
    Gait gait = Gait::Run;
    Vector3 offset{1, -0.5f, 2.25f};
    std::vector<int> steps{1, 2, 3};
    std::vector<Stop> stops{{.at = {0, 1, 0}, .wait = 2}};
    Ref<SceneObject> target;
    Ref<SceneObject> none;

    void Describe(Fields& f) override {
        // The order of these calls is the order of the lines. The destroyed-target test reads
        // target by its index 8, so a field added before it shifts that index.
        f.Add("speed", speed)
            .Add("laps", laps)
            .Add("loud", loud)
            .Add("label", label)
            .Add("gait", gait);
        f.Add("offset", offset)
            .Add("steps", steps)
            .Add("stops", stops)
            .Add("target", target)
            .Add("none", none);
    }
};

// Describe takes any Fields visitor, so the text comes from the same description other visitors
// use. The lines are returned by value, as the FieldText ends with this function.
std::vector<FieldLine> LinesOf(Component& component) {
    FieldText text;
    component.Describe(text);
    return text.Lines();
}

TEST(DebugOverlayFields, EveryFieldReadsAsOneLineInDescribeOrder) {
    World world;
    SceneObject& level = world.CreateObject("Level");
    SceneObject& tree = world.CreateObject("Tree", &level);
    Walker& walker = world.CreateObject("Walker").AddComponent<Walker>();
    walker.target = Ref<SceneObject>(&tree);

    const std::vector<FieldLine> expected = {
        {"speed", "0.1"},  // the float, not its double expansion 0.10000000149
        {"laps", "3"},
        {"loud", "true"},
        {"label", "\"tree\""},
        {"gait", "\"Run\""},
        {"offset", "[1, -0.5, 2.25]"},
        {"steps", "[1, 2, 3]"},
        {"stops", "[{at: [0, 1, 0], wait: 2}]"},
        {"target", "\"Level/Tree\""},  // the path in the world, not in a file
        {"none", "\"\""},
    };
    EXPECT_EQ(LinesOf(walker), expected);
}

TEST(DebugOverlayFields, ADestroyedTargetReadsEmpty) {
    World world;
    SceneObject& tree = world.CreateObject("Tree");
    Walker& walker = world.CreateObject("Walker").AddComponent<Walker>();
    walker.target = Ref<SceneObject>(&tree);
    world.Destroy(tree);
    world.Step(0.016f);
    // A reference whose object is gone reads just like one that was never set.
    EXPECT_EQ(LinesOf(walker)[8], (FieldLine{"target", "\"\""}));
}

TEST(DebugOverlayFields, ValueText) {
    // Fractions read with five significant digits in the manner of printf's %g: 123456 needs an
    // exponent of 5, which is not below the precision, and so turns to exponent form, while
    // 0.000123 has exponent -4, the lowest still written plainly. Negative zero loses its sign.
    const std::pair<Json, std::string> cases[] = {
        {Json(-0.0), "0"},
        {Json(123456.0), "1.2346e+05"},
        {Json(0.000123), "0.000123"},
        {Json(-7), "-7"},
        {Json(false), "false"},
        {Json::array(), "[]"},
        {Json::object(), "{}"},
        {Json(nullptr), "null"},
        {Json::array({Json::array({1, 2}), "a"}), "[[1, 2], \"a\"]"},
    };
    for (const auto& [json, text] : cases) EXPECT_EQ(ValueText(json), text) << json.dump();
}

TEST(DebugOverlay, WithoutAnOpenGlRendererThereIsNoOverlay) {
    World world;
    LogCapture log;
    EXPECT_EQ(DebugOverlay::Create(world), nullptr);
    ASSERT_EQ(log.Problems().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(log.Problems().front().text.rfind("DEBUG:", 0), 0u) << log.Problems().front().text;
}

// The colour of one pixel of the frame just drawn.
Color PixelAt(Renderer& renderer, int x, int y) {
    const std::string path = testing::TempDir() + "debug_overlay.png";
    EXPECT_TRUE(renderer.SaveScreenshot(path));
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels whatever the file has, which is why the index below
    // steps by 4: in a 540 wide frame, pixel (200, 400) starts at byte (400 * 540 + 200) * 4 =
    // 864800.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    Color c{0, 0, 0, 1};
    if (data && x < width && y < height) {
        const unsigned char* p = &data[(static_cast<std::size_t>(y) * width + x) * 4];
        c = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    stbi_image_free(data);
    return c;
}

TEST(DebugOverlay, F3OpensTheOverlayOverTheScreenUiAndClosesIt) {
    // Must come before the window opens, because SDL reads the variable when its video system
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<Window> window;
    {
        LogCapture quiet;
        window = Window::Open({.width = 540, .height = 960, .vsync = false});
    }
    if (!window) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    {
        // The world and overlay live in an inner block, so they are destroyed while the window
        // still exists, and the overlay, declared later, goes before the world.
        World world;
        Renderer& renderer = world.Get<Renderer>();
        ASSERT_TRUE(renderer.StartGl());
        renderer.SetScreenSize(window->Width(), window->Height());
        // White over the whole screen, so a pixel of another colour can only come from something
        // drawn on top.
        renderer.AddScreenPass([&] {
            renderer.DrawQuad({.rect = {0, 0, 540, 960}, .color = Color::White()});
        });
        std::unique_ptr<DebugOverlay> overlay = DebugOverlay::Create(world);
        ASSERT_NE(overlay, nullptr);
        Input& input = world.Get<Input>();
        LogCapture log;

        const auto frameWithF3 = [&](bool press) {
            if (press) {
                EXPECT_TRUE(input.TapKey("F3"));
            }
            world.Step(0.016f);
        };
        frameWithF3(false);
        EXPECT_FALSE(overlay->IsOpen());
        EXPECT_EQ(PixelAt(renderer, 200, 400), Color::White())
            << "closed: nothing over the screen UI";
        frameWithF3(true);
        EXPECT_TRUE(overlay->IsOpen());
        EXPECT_LT(PixelAt(renderer, 200, 400).r, 0.5f) << "its window over the white screen quad";
        EXPECT_EQ(PixelAt(renderer, 500, 900), Color::White()) << "beside its window";
        // A frame without a press leaves the overlay open: each tap toggles it.
        frameWithF3(false);
        EXPECT_TRUE(overlay->IsOpen());
        frameWithF3(true);
        EXPECT_FALSE(overlay->IsOpen());
        EXPECT_EQ(PixelAt(renderer, 200, 400), Color::White());
        // The message after the check is evaluated only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Problems().empty()) << log.Problems().front().text;
    }
}

}  // namespace

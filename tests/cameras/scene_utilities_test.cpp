/*
 * Checks three small scene components by stepping a world and reading the result. ObjectLookCam
 * turns its object away from the main camera by a share that grows with the frame time,
 * LineRenderDublicat copies points and the enabled flag from one line to another, and TimeStoper
 * switches the time scale on key presses. The common fixture supplies a camera and puts the time
 * scale back after each test.
 */
#include <gtest/gtest.h>

#include "cameras/line_render_dublicat.h"
#include "cameras/object_look_cam.h"
#include "cameras/time_stoper.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

class SceneUtilitiesTest : public GameFixture {
  protected:
    void TearDown() override {
        // A test that ends with time stopped would otherwise hand the base fixture a time scale of
        // 0.
        world.time().SetTimeScale(1);
        GameFixture::TearDown();
    }
    Camera& MainCamera(Vector3 at) {
        SceneObject& cam = world.CreateObject("Camera");
        cam.transform.SetPosition(at);
        return cam.AddComponent<Camera>();
    }
};

struct LookCase {
    float dt;
    float expectedShare;  // of the way from the old forward to the camera-to-object vector
};

class ObjectLookCamTest : public SceneUtilitiesTest,
                          public ::testing::WithParamInterface<LookCase> {};

TEST_P(ObjectLookCamTest, TurnsAClampedShareOfTheWayAwayFromTheCamera) {
    MainCamera({0, 0, 0});
    SceneObject& label = world.CreateObject("Label");
    label.transform.SetPosition({10, 0, 0});  // d = (10, 0, 0), f = (0, 0, 1)
    label.AddComponent<ObjectLookCam>();
    world.Step(0);  // Start finds the camera; no time passes
    world.Step(GetParam().dt);
    // d keeps its length of 10, so it outweighs f: at a share of 8/60 the sum is about (1.33, 0,
    // 0.87), which normalizes to (0.84, 0, 0.54).
    const Vector3 f{0, 0, 1}, d{10, 0, 0};
    const Vector3 expected = glm::normalize(f + (d - f) * GetParam().expectedShare);
    EXPECT_NEAR(glm::distance(label.transform.Forward(), expected), 0, 1e-4);
}

// The share is 8 times the frame time, held at 1: 0.125 s just reaches it, 0.5 s would give 4, and
// a frame of 0 s turns nothing.
INSTANTIATE_TEST_SUITE_P(FrameTimes, ObjectLookCamTest,
                         ::testing::Values(LookCase{1 / 60.0f, 8 / 60.0f}, LookCase{0.125f, 1},
                                           LookCase{0.5f, 1}, LookCase{0, 0}));

TEST_F(SceneUtilitiesTest, ObjectLookCamWithoutAMainCameraStaysAsItIs) {
    SceneObject& label = world.CreateObject("Label");
    label.AddComponent<ObjectLookCam>();
    ExpectProblem("ObjectLookCam 'Label' found no main camera");
    Step(3);
    EXPECT_EQ(label.transform.Forward(), Vector3(0, 0, 1));
}

class LineRenderDublicatTest : public SceneUtilitiesTest {
  protected:
    LineRenderDublicatTest() {
        SceneObject& lines = world.CreateObject("Lines");
        source = &world.CreateObject("Source", &lines).AddComponent<LineRenderer>();
        copy = &world.CreateObject("Copy", &lines).AddComponent<LineRenderer>();
        copier = &lines.AddComponent<LineRenderDublicat>();
        copier->lineRenderer = source;
        copier->dublLineRenderer = copy;
    }
    LineRenderer* source = nullptr;
    LineRenderer* copy = nullptr;
    LineRenderDublicat* copier = nullptr;
};

TEST_F(LineRenderDublicatTest, AnEmptySourceLeavesAnEmptyCopyWithItsEnabledFlag) {
    copy->positions = {{1, 1, 1}, {2, 2, 2}};
    source->SetEnabled(false);
    // Called directly with no frame run, so the emptied points and the cleared flag both come from
    // this one call.
    copier->LineDuplicate();
    EXPECT_TRUE(copy->positions.empty());
    EXPECT_FALSE(copy->Enabled());
}

TEST_F(LineRenderDublicatTest, EveryFrameTheCopyFollowsTheSource) {
    copy->SetEnabled(false);
    // Four old points against three in the source: the copy has to shrink here, and to grow again
    // after the push below.
    copy->positions = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    source->positions = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    Step();
    EXPECT_EQ(copy->positions, source->positions);
    EXPECT_TRUE(copy->Enabled());
    source->positions.push_back({5, 5, 5});
    source->SetEnabled(false);
    Step();
    EXPECT_EQ(copy->positions, source->positions);
    EXPECT_FALSE(copy->Enabled());
}

TEST_F(SceneUtilitiesTest, TwoSpacePressesFreezeThenRestoreGameTimeAndHoldingDoesNotRepeat) {
    TimeStoper& stoper = world.CreateObject("Stoper").AddComponent<TimeStoper>();
    Input& input = world.Get<Input>();
    Step();
    input.KeyDown(Key::Space);
    Step();
    EXPECT_EQ(world.time().TimeScale(), 0);
    EXPECT_TRUE(stoper.stop);
    Step(10);  // still held
    EXPECT_EQ(world.time().TimeScale(), 0);
    EXPECT_EQ(world.time().DeltaTime(), 0) << "game time frozen";
    input.KeyUp(Key::Space);
    Step();
    // The component has to keep reading keys while the time scale is 0, or this press could not
    // start time again. The key was let go for a frame first, so this counts as a new press.
    input.KeyDown(Key::Space);
    Step();
    EXPECT_EQ(world.time().TimeScale(), 1);
    EXPECT_FALSE(stoper.stop);
    Step();
    EXPECT_FLOAT_EQ(world.time().DeltaTime(), kDt) << "game time runs again from the next frame";
}

}  // namespace

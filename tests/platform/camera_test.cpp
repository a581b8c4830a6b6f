/*
 * Tests how the camera brain picks one of the virtual cameras in a world and moves the real camera
 * to its view. Tests change priorities, enabled flags or targets, then step the world; the brain
 * chooses its live camera and updates the shown transform during the step. So a change is visible
 * only after a step, and the frame that switches cameras still shows the old view, with the blend
 * advancing from the next one.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    // Camera and brain share one object, so the brain's transform is the view shown. Virtual
    // cameras are objects of their own.
    CameraTest() {
        SceneObject& main = world.CreateObject("Main Camera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
    }
    VirtualCamera& AddVirtual(const char* name, int priority, Vector3 position, float yaw = 0) {
        SceneObject& o = world.CreateObject(name);
        o.transform.SetPosition(position);
        o.transform.SetRotation(Euler(0, yaw, 0));
        VirtualCamera& cam = o.AddComponent<VirtualCamera>();
        cam.priority = priority;
        return cam;
    }
    Vector3 Shown() const { return brain->transform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraTest, BlendReachesTheNewCameraOverTheBlendDurationWithASmoothEase) {
    AddVirtual("menu", 10, {0, 0, 0});
    VirtualCamera& play = AddVirtual("play", 5, {10, 0, 0}, 90);
    play.fieldOfView = 70;
    world.Step(0.1f);
    // With nothing shown before, there is no view to blend from, so the first camera appears at
    // once.
    EXPECT_EQ(Shown(), Vector3(0, 0, 0)) << "the first camera is cut to";
    EXPECT_FALSE(brain->IsBlending());

    brain->defaultBlendDuration = 1;
    play.priority = 20;
    // This step only starts the blend, at time 0. The runs below count from here: 5, 7 and 10
    // steps of 0.1 s.
    world.Step(0.1f);
    EXPECT_EQ(brain->LiveCamera(), &play);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Shown(), Vector3(0, 0, 0)) << "the blend starts from the view shown";
    world.Run(5, 0.1f);  // 0.5 s into the blend: smooth(0.5) = 0.5
    EXPECT_NEAR(Shown().x, 5, 1e-3);
    EXPECT_NEAR(Angle(brain->transform().Rotation(), Euler(0, 45, 0)), 0, 0.1);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);
    world.Run(2, 0.1f);  // 0.7 s: past halfway, before the end
    // The ease is t * t * (3 - 2t): at 0.7 that is 0.49 * 1.6 = 0.784, so x is 7.84. A linear
    // blend would pass the halfway check but give 7 here.
    EXPECT_NEAR(Shown().x, 10 * (0.49f * (3 - 1.4f)), 1e-3);
    world.Run(3, 0.1f);  // 1.0 s
    EXPECT_NEAR(Shown().x, 10, 1e-4);
    EXPECT_NEAR(Angle(brain->transform().Rotation(), Euler(0, 90, 0)), 0, 0.1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraTest, BlendRunsInGameTime) {
    AddVirtual("a", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtual("b", 0, {4, 0, 0});
    world.Step(0.1f);
    brain->defaultBlendDuration = 1;
    b.priority = 11;
    world.time().SetTimeScale(0);
    // Two seconds of real time pass at scale 0 and the blend stays at its start; the ten steps
    // after that supply the one second it needs.
    world.Run(20, 0.1f);
    EXPECT_EQ(Shown(), Vector3(0, 0, 0));
    world.time().SetTimeScale(1);
    world.Run(10, 0.1f);
    EXPECT_NEAR(Shown().x, 4, 1e-4);
}

TEST_F(CameraTest, ShowsTheEnabledCameraOfHighestPriorityAndTheLatestAmongEquals) {
    VirtualCamera& a = AddVirtual("a", 1, {1, 0, 0});
    VirtualCamera& b = AddVirtual("b", 3, {2, 0, 0});
    VirtualCamera& c = AddVirtual("c", 3, {3, 0, 0});
    brain->defaultBlendDuration = 0;
    struct Case {
        const char* what;
        std::function<void()> change;
        VirtualCamera* live;
    };
    // The cases build on each other and must run in this order: each change acts on the state the
    // one before left behind.
    const Case cases[] = {
        {"latest enabled among equals", [] {}, &c},
        {"a disabled camera is not shown", [&] { c.SetEnabled(false); }, &b},
        {"re-enabling makes it the latest", [&] { c.SetEnabled(true); }, &c},
        {"an inactive object's camera is not shown", [&] { c.gameObject().SetActive(false); }, &b},
        {"priority wins over order", [&] { a.priority = 4; }, &a},
    };
    for (const Case& k : cases) {
        k.change();
        world.Step(0.1f);
        EXPECT_EQ(brain->LiveCamera(), k.live) << k.what;
        EXPECT_EQ(Shown(), k.live->transform().Position()) << k.what << ": a zero blend cuts";
    }
}

TEST_F(CameraTest, ASwitchDuringABlendStartsFromTheViewShown) {
    AddVirtual("a", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtual("b", 0, {10, 0, 0});
    VirtualCamera& c = AddVirtual("c", 0, {0, 10, 0});
    world.Step(0.1f);
    brain->defaultBlendDuration = 1;
    b.priority = 20;
    // One step starts the blend and five advance it, so the view is halfway, near x = 5, when the
    // third camera takes over.
    world.Run(6, 0.1f);
    const Vector3 midway = Shown();
    c.priority = 30;
    world.Step(0.1f);
    EXPECT_EQ(Shown(), midway);
    world.Run(10, 0.1f);
    EXPECT_NEAR(glm::distance(Shown(), Vector3(0, 10, 0)), 0, 1e-4);
}

TEST_F(CameraTest, FollowOffsetBodyAndLookAtPlaceTheCamera) {
    SceneObject& target = world.CreateObject("tree");
    VirtualCamera& cam = AddVirtual("cam", 10, {0, 0, 0});
    cam.follow = &target;
    cam.lookAt = &target;
    cam.body.followOffset = {0, 3, -4};
    target.transform.SetPosition({5, 0, 5});
    world.Step(0.1f);
    // The offset is added in world axes: (5, 0, 5) + (0, 3, -4). From there the target lies along
    // (0, -3, 4).
    EXPECT_EQ(Shown(), Vector3(5, 3, 1));
    EXPECT_NEAR(glm::distance(brain->transform().Forward(), glm::normalize(Vector3(0, -3, 4))), 0,
                1e-4);

    cam.body.space = FollowSpace::TargetYaw;
    // A yaw of 90 turns the offset (0, 3, -4) into (-4, 3, 0), so the camera goes to (1, 3, 5).
    // Had the pitch counted, its height would change too.
    target.transform.SetRotation(Euler(30, 90, 0));  // the pitch is left out
    world.Step(0.1f);
    EXPECT_NEAR(glm::distance(Shown(), Vector3(1, 3, 5)), 0, 1e-4);

    cam.body.damping = 0.5f;
    cam.body.space = FollowSpace::World;
    target.transform.SetPosition({5, 0, 6});
    world.Step(0.1f);  // the goal is (5, 3, 2); a fifth of the damping time closes 1 - e^-0.2
    // The step is 0.1 s of a 0.5 s damping, so k is about 0.18, and the camera moves that share of
    // the way from where it was, to about (1.73, 3, 4.46).
    const float k = 1 - std::exp(-0.2f);
    EXPECT_NEAR(
        glm::distance(Shown(), Vector3(1, 3, 5) + (Vector3(5, 3, 2) - Vector3(1, 3, 5)) * k), 0,
        1e-4);
}

TEST_F(CameraTest, MainBrainIsTheOneOnTheMainCamera) {
    EXPECT_EQ(CameraBrain::Main(), brain);
    // The main brain is found through its camera's flag at the time of the call; with no main
    // camera the result is null, not some other brain.
    camera->main = false;
    EXPECT_EQ(CameraBrain::Main(), nullptr);
}

}  // namespace

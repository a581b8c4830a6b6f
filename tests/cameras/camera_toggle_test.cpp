/*
 * Exercises switching between virtual cameras: toggles register in a static list, and activating
 * one changes camera priorities, enabled flags, the current toggle and the brain's blend time. The
 * fixture builds a main camera with its brain, and NewToggle puts a toggle and a virtual camera on
 * one object and counts its OnActivate calls. Tests call the static or the instance form of
 * ActivateCam, step the world where blending or removal needs frames, and read the shared static
 * state back. A last suite checks the follow offset that a rotator writes to the toggle's camera.
 */
#include "cameras/camera_toggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numbers>

#include "cameras/camera_toggle_rotator.h"
#include "platform/render/camera.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

class CameraToggleTest : public GameFixture {
  protected:
    CameraToggleTest() {
        // The list is static and outlives each test's world, so an entry here would be a toggle
        // that did not take itself out when its world ended.
        EXPECT_TRUE(CameraToggle::camList.empty())
            << "the toggles of an earlier world left with it";
        // Static as well; cleared so that no test starts with the toggle an earlier one made
        // current.
        CameraToggle::currentCam = nullptr;
        SceneObject& main = world.CreateObject("Main Camera");
        main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
    }

    /// A toggle beside its virtual camera; `active` false leaves it never created.
    CameraToggle& NewToggle(const char* name, bool active = true) {
        SceneObject& o = world.CreateObject(name);
        // Activity is set before the components go on, so a toggle built with `active` false joins
        // an inactive object and stays out of camList until it is activated.
        o.SetActive(active);
        o.AddComponent<VirtualCamera>();
        CameraToggle& toggle = o.AddComponent<CameraToggle>();
        activations[&toggle] = 0;
        toggle.OnActivate.Add([this, &toggle] { ++activations[&toggle]; });
        return toggle;
    }
    // Live and Off are not opposites: a camera at priority 1 but disabled, as the lone toggle's
    // ends up, is neither.
    static bool Live(const CameraToggle& t) { return t.cam->priority == 1 && t.cam->Enabled(); }
    static bool Off(const CameraToggle& t) { return t.cam->priority == 0 && !t.cam->Enabled(); }

    CameraBrain* brain = nullptr;
    std::map<const CameraToggle*, int> activations;
};

TEST_F(CameraToggleTest, CreationRegistersInOrderAtPriorityZeroAndDestructionLeaves) {
    CameraToggle& a = NewToggle("a");
    CameraToggle& b = NewToggle("b");
    ASSERT_EQ(CameraToggle::camList.size(), 2u);
    EXPECT_TRUE(CameraToggle::camList[0].Is(&a));
    EXPECT_TRUE(CameraToggle::camList[1].Is(&b));
    EXPECT_EQ(a.cam->priority, 0);
    EXPECT_TRUE(CameraToggle::brain.Is(brain));
    world.Destroy(a.gameObject());
    // The list is read after a frame, so that the removal has been carried out; b then moves from
    // index 1 to 0.
    Step();
    ASSERT_EQ(CameraToggle::camList.size(), 1u);
    EXPECT_TRUE(CameraToggle::camList[0].Is(&b));
}

TEST_F(CameraToggleTest, ABlendTimeStaysForLaterSwitchesIntoTheNextRoom) {
    CameraToggle& menu = NewToggle("menu");
    CameraToggle& gameplay = NewToggle("gameplay");
    CameraToggle& station = NewToggle("station");
    CameraToggle::ActivateCam(menu);
    Step();
    // A passed time is written to the brain and stays there: 2.8, then 1.5, and the later call
    // without a time leaves 1.5.
    CameraToggle::ActivateCam(gameplay, 2.8f);
    EXPECT_FLOAT_EQ(brain->defaultBlendDuration, 2.8f);
    Simulate(3);
    CameraToggle::ActivateCam(station, 1.5f);
    Simulate(2);

    // The next room: its cameras replace the old ones, and its menu switch passes no time.
    for (CameraToggle* old : {&menu, &gameplay, &station}) world.Destroy(old->gameObject());
    CameraToggle& nextMenu = NewToggle("next menu");
    CameraToggle::ActivateCam(nextMenu);
    Step();
    EXPECT_EQ(CameraToggle::camList.size(), 1u);
    EXPECT_FLOAT_EQ(brain->defaultBlendDuration, 1.5f);
    EXPECT_EQ(brain->LiveCamera(), nextMenu.cam.Get());
    // The step above has used one frame of the 1.5 s blend, so 1.4 s more stays just short of its
    // end and another 0.15 s passes it.
    Simulate(1.4f);
    EXPECT_TRUE(brain->IsBlending());
    Simulate(0.15f);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraToggleTest, ActivatingTheCurrentToggleKeepsItLiveAndActivatesItAgain) {
    CameraToggle& a = NewToggle("a");
    CameraToggle& b = NewToggle("b");
    CameraToggle::ActivateCam(a);
    // The second call must not switch a off as the camera being left, and it invokes OnActivate
    // again, hence a count of 2.
    CameraToggle::ActivateCam(a);
    EXPECT_TRUE(Live(a));
    EXPECT_TRUE(Off(b));
    EXPECT_TRUE(CameraToggle::currentCam.Is(&a));
    EXPECT_EQ(activations[&a], 2);
    EXPECT_EQ(activations[&b], 0);
}

TEST_F(CameraToggleTest, ANeverCreatedToggleIsCreatedRegisteredAndMadeLiveInOneCall) {
    CameraToggle& a = NewToggle("a");
    CameraToggle& b = NewToggle("b");
    CameraToggle& late = NewToggle("late", false);
    ASSERT_EQ(CameraToggle::camList.size(), 2u);
    CameraToggle::ActivateCam(b);

    CameraToggle::ActivateCam(late);

    EXPECT_TRUE(late.gameObject().ActiveSelf());
    ASSERT_EQ(CameraToggle::camList.size(), 3u);
    EXPECT_TRUE(CameraToggle::camList[2].Is(&late));
    EXPECT_TRUE(Live(late));
    EXPECT_TRUE(Off(a));
    EXPECT_TRUE(Off(b));
    EXPECT_TRUE(CameraToggle::currentCam.Is(&late));
    EXPECT_EQ(activations[&late], 1);
}

TEST_F(CameraToggleTest, AnUnregisteredToggleWithAnEmptyListOnlyBecomesCurrentAtPriorityOne) {
    SceneObject& o = world.CreateObject("lone");
    o.SetActive(false);
    VirtualCamera& vc = o.AddComponent<VirtualCamera>();
    // Disabled beforehand, so that the checks below show the call raising the priority without
    // enabling the camera.
    vc.SetEnabled(false);
    CameraToggle& lone = o.AddComponent<CameraToggle>();
    lone.cam = &vc;  // as a template sets it
    int activated = 0;
    lone.OnActivate.Add([&] { ++activated; });

    CameraToggle::ActivateCam(lone);

    EXPECT_TRUE(CameraToggle::currentCam.Is(&lone));
    EXPECT_EQ(vc.priority, 1);
    EXPECT_FALSE(vc.Enabled());
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_TRUE(CameraToggle::camList.empty());
    EXPECT_EQ(activated, 1);
}

struct FormCase {
    const char* name;
    std::function<void(CameraToggle&)> activate;
    int activations;
};

class CameraToggleFormTest : public CameraToggleTest,
                             public ::testing::WithParamInterface<FormCase> {};

TEST_P(CameraToggleFormTest, OnlyTheStaticFormsInvokeOnActivate) {
    CameraToggle& a = NewToggle("a");
    CameraToggle& b = NewToggle("b");
    GetParam().activate(b);
    EXPECT_EQ(activations[&b], GetParam().activations);
    EXPECT_EQ(activations[&a], 0);
    EXPECT_TRUE(CameraToggle::currentCam.Is(&b));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CameraToggleFormTest,
    ::testing::Values(FormCase{"Static", [](CameraToggle& t) { CameraToggle::ActivateCam(t); }, 1},
                      FormCase{"StaticWithBlend",
                               [](CameraToggle& t) { CameraToggle::ActivateCam(t, 0.5f); }, 1},
                      FormCase{"Instance", [](CameraToggle& t) { t.ActivateCam(); }, 0}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_F(CameraToggleTest, TheInstanceFormShowsOnlyItsObjectAndLeavesThePrioritiesAlone) {
    CameraToggle& a = NewToggle("a");
    CameraToggle& b = NewToggle("b");
    CameraToggle::ActivateCam(a);

    b.ActivateCam();

    // The instance form works through object activity, so a ends up hidden while its camera keeps
    // the priority of 1 from the static call.
    EXPECT_FALSE(a.gameObject().ActiveSelf());
    EXPECT_TRUE(b.gameObject().ActiveSelf());
    EXPECT_EQ(a.cam->priority, 1);
    EXPECT_EQ(b.cam->priority, 0);
    EXPECT_EQ(CameraToggle::camList.size(), 2u) << "an inactive toggle keeps its place";
}

struct CircleCase {
    float time;  // seconds of timeUpdate
    Vector3 offset;
};

class CameraToggleRotatorTest : public CameraToggleTest,
                                public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CameraToggleRotatorTest, CirclesTheFollowTargetAtTheDefaultRadiusAndHeight) {
    CameraToggle& toggle = NewToggle("orbit");
    CameraToggleRotator& rotator = toggle.gameObject().AddComponent<CameraToggleRotator>();
    EXPECT_TRUE(rotator.camToggle.Is(&toggle));
    // One frame short of the wanted time, because the step adds kDt before the offset is read.
    rotator.timeUpdate = GetParam().time - kDt;
    Step();
    EXPECT_NEAR(rotator.timeUpdate, GetParam().time, 1e-5);
    EXPECT_NEAR(glm::distance(toggle.cam->body.followOffset, GetParam().offset), 0, 1e-4);
}

// Both offsets lie on x = sin 3t, y = 1, z = cos 3t: t = pi/6 gives an angle of pi/2 and so (1, 1,
// 0), t = pi/3 gives pi and so (0, 1, -1).
INSTANTIATE_TEST_SUITE_P(Circle, CameraToggleRotatorTest,
                         ::testing::Values(CircleCase{std::numbers::pi_v<float> / 6, {1, 1, 0}},
                                           CircleCase{std::numbers::pi_v<float> / 3, {0, 1, -1}}));

}  // namespace

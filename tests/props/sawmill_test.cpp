#include "props/sawmill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cameras/camera_toggle.h"
#include "platform/core/random.h"
#include "platform/fx/fx.h"
#include "props/prop_scene.h"

using namespace engine;

namespace {

// A finish station as a room template writes one: the base and the bottle's top stand beside
// the bottle (so the bottle's stretch does not scale them), the camera rig beside them.
constexpr const char* kStation = R"({
  "name": "Station",
  "components": [{"type": "Sawmill", "fields": {
    "connectPoint": "ConnectPoint", "rotateBase": "Base", "tornadoParticle": "Tornado",
    "whoshSound": "whoosh", "cam": "StationCam", "camTarget": "CamTarget", "camFolower": "CamRig",
    "_rotator": "Base", "bottleUp": "Top", "_bottle": "Bottle"}}],
  "children": [
    {"name": "ConnectPoint", "transform": {"position": [0, 1, 50]}},
    {"name": "Bottle", "transform": {"position": [0, 0, 60], "scale": [1, 1, 2]}},
    {"name": "Base", "transform": {"position": [0, 1, 60]},
     "components": [{"type": "AutoRotator", "fields": {"spinSpeed": [0, 90, 0]}}]},
    {"name": "Top", "transform": {"position": [0.5, 3, 60.5]}},
    {"name": "Tornado", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]},
    {"name": "StationCam", "components": [{"type": "VirtualCamera"}, {"type": "CameraToggle"}]},
    {"name": "CamTarget"},
    {"name": "CamRig", "components": [{"type": "SplineFollower", "fields": {"follow": false}}]}]
})";

class SawmillTest : public PropScene {
  protected:
    SawmillTest() {
        LoadResult loaded = Templates::Parse(kStation, "station.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        SceneObject& root = Instantiate(world, *loaded.value);
        station = root.GetComponent<Sawmill>();
        base = root.FindChild("Base");
        bottle = root.FindChild("Bottle");
        top = root.FindChild("Top");
        rotator = base->GetComponent<AutoRotator>();
    }

    /// `count` props as the tree holds them after swallowing: hidden, children of its head.
    std::vector<Prop*> Swallowed(int count) {
        std::vector<Prop*> props;
        std::vector<Ref<Prop>> held;
        for (int i = 0; i < count; ++i) {
            Prop& prop = NewProp("Prop" + std::to_string(i), i);
            prop.gameObject().SetParent(head, true);
            prop.gameObject().SetActive(false);
            props.push_back(&prop);
            held.emplace_back(&prop);
        }
        tree->SetVacuumPropList(held);
        return props;
    }

    Sawmill* station = nullptr;
    SceneObject* base = nullptr;
    SceneObject* bottle = nullptr;
    SceneObject* top = nullptr;
    AutoRotator* rotator = nullptr;
};

struct RowCase {
    int props;
    int row;
    int currentCountInRow;
};

class SawmillRowTest : public SawmillTest, public ::testing::WithParamInterface<RowCase> {};

// The first row takes 7 props and every later one 6: the prop that triggers a row change is
// placed at the old row's height and counted as the first of the new row.
int RowOf(int index) {
    return index < 7 ? 0 : 1 + (index - 7) / 6;
}

TEST_P(SawmillRowTest, PilesThePropsInRowsAndLiftsTheBaseAndTheBottlePerRowChange) {
    const RowCase& c = GetParam();
    const std::vector<Prop*> props = Swallowed(c.props);
    const float startY = base->transform.Position().y;
    Step();
    station->VacuumConnect(*tree);
    Simulate(5.5f);

    EXPECT_TRUE(station->Complete());
    EXPECT_EQ(station->Row(), c.row);
    EXPECT_EQ(station->CurrentCountInRow(), c.currentCountInRow);
    EXPECT_NEAR(base->transform.Position().y, startY + 0.2f * c.row, 1e-4);
    EXPECT_NEAR(bottle->transform.LocalScale().z, 2 + 5.0f * c.row, 1e-4);
    EXPECT_EQ(bottle->transform.LocalScale().x, 1);
    for (int i = 0; i < c.props; ++i) {
        const Prop& prop = *props[i];
        SCOPED_TRACE("prop " + std::to_string(i));
        EXPECT_TRUE(prop.gameObject().ActiveSelf());
        EXPECT_EQ(prop.gameObject().Parent(), base);
        EXPECT_EQ(prop.model->transform.LocalScale(), prop.inBottleSize);
        EXPECT_NEAR(glm::distance(prop.transform().LocalScale(), Vector3(1)), 0, 1e-4);
        const Vector3 at = prop.transform().Position();
        EXPECT_NEAR(at.y, startY + 0.2f * (c.row - RowOf(i)), 1e-3)
            << "placed at the base's start height";
        EXPECT_LE(std::hypot(at.x, at.z - 60), std::sqrt(2.0f) + 1e-3f) << "within the scatter";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SawmillRowTest,
                         ::testing::Values(RowCase{6, 0, 6}, RowCase{7, 1, 1}, RowCase{13, 2, 1}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return "Props" + std::to_string(info.param.props);
                         });

TEST_F(SawmillTest, CouplingAnEmptyTreeStartsTheActAndOnlySlowsTheSpin) {
    const Vector3 basePlace = base->transform.Position();
    const Vector3 bottleScale = bottle->transform.LocalScale();
    Swallowed(0);
    Step();
    station->VacuumConnect(*tree);

    EXPECT_TRUE(station->vacuum.Is(tree));
    EXPECT_FALSE(guide->Enabled()) << "the guide no longer travels";
    EXPECT_TRUE(station->Complete()) << "an empty tree reports at once";
    SceneObject& camTarget = *station->camTarget;
    EXPECT_EQ(camTarget.Parent(), top);
    EXPECT_NEAR(glm::distance(camTarget.transform.Position(), tail->transform.Position()), 0, 1e-4);
    EXPECT_TRUE(CameraToggle::currentCam == station->cam);
    EXPECT_EQ(station->cam->cam->priority, 1);
    EXPECT_FLOAT_EQ(brain->defaultBlendDuration, 1.5f);
    EXPECT_TRUE(station->camFolower->follow);
    EXPECT_TRUE(station->tornadoParticle->IsPlaying());

    Simulate(0.35f);
    EXPECT_NEAR(glm::distance(guide->transform().Position(), Vector3(0, 1, 50)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(head->transform.Position(), Vector3(0, 1, 50)), 0, 1e-4);
    Simulate(3);
    EXPECT_NEAR(glm::distance(camTarget.transform.Position(), top->transform.Position()), 0, 1e-4);
    EXPECT_EQ(base->transform.Position(), basePlace);
    EXPECT_EQ(bottle->transform.LocalScale(), bottleScale);
    EXPECT_LT(rotator->spinSpeed.y, 0.01f);
    EXPECT_EQ(OneShotsOf("whoosh"), 0);
}

TEST_F(SawmillTest, OnlyTheSpinAboutYDiesAwayAndOnlyAfterCompletion) {
    rotator->spinSpeed = {10, 90, 20};
    Simulate(0.5f);
    EXPECT_EQ(rotator->spinSpeed, Vector3(10, 90, 20));

    station->VacuumComplete();
    Step();
    EXPECT_FLOAT_EQ(rotator->spinSpeed.y, Lerp(90.0f, 0.0f, 5 * kDt));
    Simulate(2);
    EXPECT_LT(rotator->spinSpeed.y, 0.01f);
    EXPECT_EQ(rotator->spinSpeed.x, 10);
    EXPECT_EQ(rotator->spinSpeed.z, 20);
}

TEST_F(SawmillTest, TheBottleTopFollowsTheRisingBaseAndNeverMovesDown) {
    Step();
    EXPECT_EQ(top->transform.Position(), Vector3(0.5f, 3, 60.5f)) << "above the base: left alone";
    base->transform.SetPosition({0, 5, 60});
    Step();
    EXPECT_EQ(top->transform.Position(), Vector3(0.5f, 5, 60.5f));
    base->transform.SetPosition({0, -2, 60});
    Step();
    EXPECT_EQ(top->transform.Position(), Vector3(0.5f, 5, 60.5f));
}

TEST_F(SawmillTest, APlacedPropKeepsItsSwallowedRotationUnderItsRandomTurn) {
    Prop& prop = *Swallowed(1).front();
    prop.transform().SetRotation(Euler(-90, 30, 0));
    Step();
    constexpr std::uint32_t kSeed = 11;
    Random::Seed(kSeed);
    const float rx = Random::Range(-1.0f, 1.0f);
    const float rz = Random::Range(-1.0f, 1.0f);
    const int a = Random::Range(0, 360);
    const int b = Random::Range(0, 360);
    const int c = Random::Range(0, 360);
    Random::Seed(kSeed);

    station->PropSpawner(prop);

    EXPECT_TRUE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(prop.gameObject().Parent(), base);
    EXPECT_EQ(prop.transform().LocalScale(), Vector3(0));
    EXPECT_NEAR(
        glm::distance(prop.transform().Position(), base->transform.Position() + Vector3(rx, 0, rz)),
        0, 1e-4);
    EXPECT_EQ(OneShotsOf("whoosh"), 1);
    const Quaternion swallowed = prop.transform().LocalRotation();
    Simulate(0.4f);
    const Quaternion turned =
        swallowed * Euler(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
    EXPECT_NEAR(Angle(prop.transform().LocalRotation(), turned), 0, 0.05f);
    EXPECT_NEAR(glm::distance(prop.transform().LocalScale(), Vector3(1)), 0, 1e-4);
}

}  // namespace

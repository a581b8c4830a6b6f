/*
 * Plays the finish act against the station template. The tree couples to the station, which hands
 * out the swallowed props one by one into a bottle, lifting its base and stretching the bottle as
 * rows fill, and lets the spin die away once complete. The fixture holds the station's moving
 * parts and reads its tuning from the loaded template, so the expectations follow the template's
 * values. Some tests run the whole act through VacuumConnect, others call a single stage directly.
 */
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

// The station every room places, at its place at the end of a path.
const engine::Vector3 kStationAt{0, 0, 60};

class SawmillTest : public PropScene {
  protected:
    SawmillTest() {
        LoadResult loaded = Templates::Load("templates/station.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        SceneObject& root = Instantiate(world, *loaded.value);
        root.transform.SetPosition(kStationAt);
        station = root.GetComponent<Sawmill>();
        base = root.FindChild("RotateBase");
        bottle = root.FindChild("Bottle");
        top = root.FindChild("BottleUp");
        rotator = base->GetComponent<AutoRotator>();
        // Read before anything moves. The stretch in particular has to be the bottle's starting
        // value, since the expected length is counted from it.
        rowHeight = station->offset.y;
        scatter = station->offset.x;
        startStretch = bottle->transform.LocalScale().z;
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
        // The tree has not swallowed these itself, so the list it would have gathered is handed to
        // it.
        tree->SetVacuumPropList(held);
        return props;
    }

    Sawmill* station = nullptr;
    SceneObject* base = nullptr;
    SceneObject* bottle = nullptr;
    SceneObject* top = nullptr;
    AutoRotator* rotator = nullptr;
    float rowHeight = 0;
    float scatter = 0;
    float startStretch = 0;
};

// Gives the number of props and the row and count the station must report when it has placed them
// all.
struct RowCase {
    int props;
    int row;
    int currentCountInRow;
};

class SawmillRowTest : public SawmillTest, public ::testing::WithParamInterface<RowCase> {};

// The first row takes 7 props and every later one 6: the prop that triggers a row change is
// placed at the old row's height and counted as the first of the new row.
int RowOf(int index) {
    // Indices 0 to 6 give row 0, 7 to 12 give row 1, and 13 gives 1 + 6 / 6 = 2. This is the row
    // whose height a prop was placed at, which for a prop that triggers a change differs from the
    // row it is counted in.
    return index < 7 ? 0 : 1 + (index - 7) / 6;
}

TEST_P(SawmillRowTest, PilesThePropsInRowsAndLiftsTheBaseAndTheBottlePerRowChange) {
    const RowCase& c = GetParam();
    const std::vector<Prop*> props = Swallowed(c.props);
    const float startY = base->transform.Position().y;
    Step();
    station->VacuumConnect(*tree);
    // Long enough for coupling and for the largest case, 13 props, to be placed and finish
    // growing.
    Simulate(5.5f);

    EXPECT_TRUE(station->Complete());
    EXPECT_EQ(station->Row(), c.row);
    EXPECT_EQ(station->CurrentCountInRow(), c.currentCountInRow);
    EXPECT_NEAR(base->transform.Position().y, startY + rowHeight * c.row, 1e-4);
    EXPECT_NEAR(top->transform.Position().y, startY + rowHeight * c.row, 1e-4)
        << "the bottle's top rides up with the base";
    EXPECT_NEAR(bottle->transform.LocalScale().z, startStretch + 5.0f * c.row, 1e-3);
    EXPECT_EQ(bottle->transform.LocalScale().x, 1);
    for (int i = 0; i < c.props; ++i) {
        const Prop& prop = *props[i];
        SCOPED_TRACE("prop " + std::to_string(i));
        EXPECT_TRUE(prop.gameObject().ActiveSelf());
        EXPECT_EQ(prop.gameObject().Parent(), base);
        EXPECT_EQ(prop.model->transform.LocalScale(), prop.inBottleSize);
        EXPECT_NEAR(glm::distance(prop.transform().LocalScale(), Vector3(1)), 0, 1e-4);
        const Vector3 at = prop.transform().Position();
        // Props go in at the base's start height and then ride up as its children, one row height
        // per later change. Of 13 props, the first ends two rows up and the last one row up, as it
        // triggers the second change itself.
        EXPECT_NEAR(at.y, startY + rowHeight * (c.row - RowOf(i)), 1e-3)
            << "placed at the base's start height";
        // The x and z offsets each stay within the scatter, so the farthest a prop can lie is a
        // corner, at the square root of two times that.
        EXPECT_LE(std::hypot(at.x - kStationAt.x, at.z - kStationAt.z), std::sqrt(2.0f) * scatter + 1e-3f)
            << "within the scatter";
    }
}

// The cases sit on both sides of the first change and on the second: six props leave row 0 with
// six, the seventh opens row 1 with a count of one, and the thirteenth opens row 2.
INSTANTIATE_TEST_SUITE_P(Rows, SawmillRowTest,
                         ::testing::Values(RowCase{6, 0, 6}, RowCase{7, 1, 1}, RowCase{13, 2, 1}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return "Props" + std::to_string(info.param.props);
                         });

// With nothing to place, what is left is the coupling itself: camera, guide, tornado and marker.
// The base and the bottle must end exactly where they began.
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

    const Vector3 rest = station->connectPoint->transform.Position();
    // Taken before simulating, as the start of the line that the marker's path is measured
    // against.
    const Vector3 from = tail->transform.Position();
    Simulate(0.35f);
    EXPECT_NEAR(glm::distance(guide->transform().Position(), rest), 0, 1e-4);
    EXPECT_NEAR(glm::distance(head->transform.Position(), rest), 0, 1e-4);
    // The marker glides straight from the tail onto the bottle's top: the top does not spin with
    // the base, so the camera aimed at the marker does not swing about.
    const Vector3 to = top->transform.Position();
    for (int sample = 0; sample < 10; ++sample) {
        Simulate(0.3f);
        const Vector3 at = camTarget.transform.Position();
        const Vector3 along = glm::normalize(to - from);
        // Removes the part of the displacement that lies along the line, leaving the sideways
        // distance from it. The marker may be anywhere along the way but not beside it.
        const Vector3 off = (at - from) - along * glm::dot(at - from, along);
        EXPECT_LT(glm::length(off), 1e-3f) << "at " << 0.35f + 0.3f * (sample + 1) << " s";
    }
    EXPECT_NEAR(glm::distance(camTarget.transform.Position(), to), 0, 1e-4);
    EXPECT_EQ(base->transform.Position(), basePlace);
    EXPECT_EQ(bottle->transform.LocalScale(), bottleScale);
    EXPECT_LT(rotator->spinSpeed.y, 0.01f);
    EXPECT_EQ(OneShotsOf(station->whoshSound->Name()), 0);
}

TEST_F(SawmillTest, OnlyTheSpinAboutYDiesAwayAndOnlyAfterCompletion) {
    rotator->spinSpeed = {10, 90, 20};
    // Half a second before completion must leave the spin untouched, or the decay would have
    // started too early.
    Simulate(0.5f);
    EXPECT_EQ(rotator->spinSpeed, Vector3(10, 90, 20));

    station->VacuumComplete();
    Step();
    // One step takes off the share 5 * kDt of the current speed, so the spin fades in proportion
    // and not by a fixed amount.
    EXPECT_FLOAT_EQ(rotator->spinSpeed.y, Lerp(90.0f, 0.0f, 5 * kDt));
    Simulate(2);
    EXPECT_LT(rotator->spinSpeed.y, 0.01f);
    EXPECT_EQ(rotator->spinSpeed.x, 10);
    EXPECT_EQ(rotator->spinSpeed.z, 20);
}

TEST_F(SawmillTest, TheBottleTopFollowsTheRisingBaseAndNeverMovesDown) {
    const Vector3 start = top->transform.Position();
    // Offset in x and z as well, so the checks below can tell that the top takes its height from
    // the base and keeps its own horizontal place.
    top->transform.SetPosition(start + Vector3(0.5f, 2, 0.5f));
    Step();
    EXPECT_EQ(top->transform.Position(), start + Vector3(0.5f, 2, 0.5f)) << "above the base: left alone";
    base->transform.SetPosition(start + Vector3(0, 5, 0));
    Step();
    EXPECT_EQ(top->transform.Position(), start + Vector3(0.5f, 5, 0.5f));
    // The base now drops below the top, which must hold the height it had reached.
    base->transform.SetPosition(start - Vector3(0, 2, 0));
    Step();
    EXPECT_EQ(top->transform.Position(), start + Vector3(0.5f, 5, 0.5f));
}

TEST_F(SawmillTest, APlacedPropKeepsItsSwallowedRotationUnderItsRandomTurn) {
    Prop& prop = *Swallowed(1).front();
    prop.transform().SetRotation(Euler(-90, 30, 0));
    Step();
    constexpr std::uint32_t kSeed = 11;
    // A rehearsal of the station's random draws: x offset, z offset, then three whole angles. The
    // same seed is set again before PropSpawner, so it gets these numbers. Another draw in
    // between, or a different order, would break the expected values.
    world.random().Seed(kSeed);
    const float rx = world.random().Range(-scatter, scatter);
    const float rz = world.random().Range(-scatter, scatter);
    const int a = world.random().Range(0, 360);
    const int b = world.random().Range(0, 360);
    const int c = world.random().Range(0, 360);
    world.random().Seed(kSeed);

    station->PropSpawner(prop);

    EXPECT_TRUE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(prop.gameObject().Parent(), base);
    EXPECT_EQ(prop.transform().LocalScale(), Vector3(0));
    EXPECT_NEAR(
        glm::distance(prop.transform().Position(), base->transform.Position() + Vector3(rx, 0, rz)),
        0, 1e-4);
    EXPECT_EQ(OneShotsOf(station->whoshSound->Name()), 1);
    // Read after the prop has been put under the base, so both rotations compared are in the
    // base's space and its spin does not matter.
    const Quaternion swallowed = prop.transform().LocalRotation();
    Simulate(0.4f);
    // The random turn is multiplied on the right, so it is applied about the prop's own axes on
    // top of the swallowed rotation.
    const Quaternion turned =
        swallowed * Euler(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
    EXPECT_NEAR(Angle(prop.transform().LocalRotation(), turned), 0, 0.05f);
    EXPECT_NEAR(glm::distance(prop.transform().LocalScale(), Vector3(1)), 0, 1e-4);
}

// A prop swallowed just before the end is still in its swallow animation when it is handed
// out: in the bottle it must neither shrink on, nor swing about, nor be hidden at 0.9 s.
TEST_F(SawmillTest, APropSwallowedJustBeforeTheEndStaysInTheBottle) {
    Prop& prop = NewProp("Late", 10);
    Step();
    prop.Destroy(*tree);
    // A third of the way through the 0.9 s swallow animation, so its moves and its hiding step are
    // still pending.
    Simulate(0.3f);
    station->PropSpawner(prop);
    const Vector3 placed = prop.transform().LocalPosition();
    // Brings the time since the swallow to 1.8 s, twice what the old animation needed to hide the
    // prop.
    Simulate(1.5f);

    EXPECT_TRUE(prop.gameObject().ActiveSelf());
    EXPECT_EQ(prop.gameObject().Parent(), base);
    EXPECT_EQ(prop.model->transform.LocalScale(), prop.inBottleSize);
    EXPECT_NEAR(glm::distance(prop.transform().LocalScale(), Vector3(1)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(prop.transform().LocalPosition(), placed), 0, 1e-4);
    EXPECT_EQ(WhooshesRestarted(), 0) << "its swallow step did not run";
}

}  // namespace

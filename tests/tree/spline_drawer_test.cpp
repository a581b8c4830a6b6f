/*
 * Checks how SplineDrawer lays a path behind a moving head. Each Draw moves the last point to the
 * head, may cut the rear so the path keeps to its length limit, and decides whether the next call
 * appends a point. DrawnPath sets up a path and a started drawer; the tests then call Draw and
 * read the points, PointIndex and maxPoint, which carry the state from one call to the next.
 */
#include "support/near.h"
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/spline/spline.h"
#include "support/debug_lines_probe.h"
#include "tree/spline_drawer.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 0.02f) {
    return NearWithin(actual, expected, tol);
}

// A drawn path on the z axis through `zs`, and its drawer, started by one frame of `dt`.
struct DrawnPath {
    // Must stay the first member: members are initialised in declaration order, and the two
    // references below are created from this world.
    World world;
    Spline& path = world.CreateObject("DrawnPath").AddComponent<Spline>();
    SplineDrawer& drawer = world.CreateObject("Tree").AddComponent<SplineDrawer>();

    explicit DrawnPath(const std::vector<float>& zs, float dt = 1 / 60.0f) {
        std::vector<SplinePoint> points;
        for (float z : zs) points.push_back({.position = {0, 0, z}});
        path.SetPoints(points);
        // Set before the first step, because the drawer takes its starting point index from the
        // path when it starts.
        drawer.spline = &path;
        world.Step(dt);
    }
    std::vector<float> Zs() const {
        std::vector<float> out;
        for (const SplinePoint& p : path.GetPoints()) out.push_back(p.position.z);
        return out;
    }
};

TEST(SplineDrawer, TheDebugViewDrawsTheLastPointsNormalTenUnitsLongInRed) {
    DrawnPath d({0, 5, 10});
    d.path.SetPointNormal(2, glm::normalize(Vector3(1, 1, 0)));
    DebugLinesProbe& probe = d.world.CreateObject("Probe").AddComponent<DebugLinesProbe>();
    // The probe switches debug drawing on when it awakes, so this further frame is the one whose
    // lines it keeps.
    d.world.Step(1 / 60.0f);
    const std::vector<DebugLine> lines = probe.InColor(Color{1, 0, 0, 1});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].from, {0, 0, 10}));
    EXPECT_TRUE(Near(lines[0].to, Vector3(0, 0, 10) + 10.0f * glm::normalize(Vector3(1, 1, 0))));
}

TEST(SplineDrawer, StartsWithTheLastPointFollowingTheHead) {
    DrawnPath d({0, 1, 2});
    EXPECT_EQ(d.drawer.PointIndex(), 2);
}

TEST(SplineDrawer, NewPointBegunOnlyWhenTheHeadHasGoneFurtherThanSpace) {
    struct Case {
        float head;
        int pointsAfterNextDraw;
    };
    // The first Draw puts point 1 at the head, 5.5 or 5.0 from point 0. Only the larger gap makes
    // the second Draw append a point; a gap of exactly 5 keeps moving point 1.
    for (const Case c : {Case{5.5f, 3}, Case{5.0f, 2}}) {
        DrawnPath d({0, 1});
        d.drawer.Draw({0, 0, c.head});
        d.drawer.Draw({0, 0, c.head + 0.2f});
        EXPECT_EQ(d.path.PointCount(), c.pointsAfterNextDraw) << "head " << c.head;
        EXPECT_FLOAT_EQ(d.path.GetPointPosition(d.path.PointCount() - 1).z, c.head + 0.2f);
    }
}

TEST(SplineDrawer, HeadPointGetsSizeOneAndTheNormalOfThePointBeforeTheLast) {
    DrawnPath d({0, 5});
    d.path.SetPointNormal(0, {1, 0, 0});
    d.path.SetPointSize(1, 4);
    d.drawer.Draw({0, 0, 6});
    EXPECT_FLOAT_EQ(d.path.GetPointSize(1), 1);
    EXPECT_TRUE(Near(d.path.GetPointNormal(1), {1, 0, 0}));
    // Makes point 1's normal differ from point 0's, so the check below can tell which of them the
    // new point took.
    d.path.SetPointNormal(1, {0, 0, 1});
    d.drawer.Draw({0, 0, 7});  // appends point 2, which takes point 1's normal
    EXPECT_EQ(d.path.PointCount(), 3);
    EXPECT_TRUE(Near(d.path.GetPointNormal(2), {0, 0, 1}));
}

TEST(SplineDrawer, PathOfTwentyThreeUnitsIsTrimmedToTwentyBehindTheHead) {
    DrawnPath d({0, 5, 10, 15, 20});
    // Moves the last point from 20 to 23, making the path 23 long. The 3 units over the limit come
    // off the rear: point 0 slides from 0 to 3, short of point 1 at 5, so all five points remain.
    d.drawer.Draw({0, 0, 23});
    EXPECT_EQ(d.path.PointCount(), 5);
    EXPECT_EQ(d.drawer.PointIndex(), 5) << "the head left 8 units behind: the next call begins a point";
    EXPECT_TRUE(Near(d.path.GetPointPosition(0), {0, 0, 3})) << "percent 1 - 20/23 of the path";
    EXPECT_NEAR(d.path.CalculateLength(), 20, 0.05f);
    EXPECT_EQ(d.drawer.maxPoint, 20);
}

TEST(SplineDrawer, RearPointCloserThanOneUnitIsDroppedBeforeTrimming) {
    DrawnPath d({0, 0.5f, 5, 10, 15, 20});
    d.drawer.Draw({0, 0, 23});
    EXPECT_EQ(d.Zs().size(), 5u);
    EXPECT_NEAR(d.Zs()[1], 5, 1e-4f) << "point 1 (at 0.5) is gone";
    // The head is 8 units past the point at 15, yet no new point is due: after the drop the index
    // names the last of the five points, so the next Draw moves that one to 24.
    EXPECT_EQ(d.drawer.PointIndex(), 4) << "follows the new last point";
    EXPECT_TRUE(Near(d.path.GetPointPosition(0), {0, 0, 3}));
    d.drawer.Draw({0, 0, 24});
    EXPECT_EQ(d.path.PointCount(), 5);
    EXPECT_FLOAT_EQ(d.path.GetPointPosition(4).z, 24);
}

TEST(SplineDrawer, LargerEditorLimitRelaxesByOnePerCallToTwenty) {
    DrawnPath d({0, 5});
    d.drawer.maxPoint = 25;
    std::vector<int> limits;
    for (int i = 0; i < 6; ++i) {
        d.drawer.Draw({0, 0, 5});
        limits.push_back(d.drawer.maxPoint);
    }
    // The path is only 5 units long, so the limit comes down without any trimming; the sixth call
    // shows that it stops at 20.
    EXPECT_EQ(limits, (std::vector<int>{24, 23, 22, 21, 20, 20}));
}

TEST(SplineDrawer, ZeroFrameTimeLetsTheLimitGrow) {
    // Same path and head as the trimming test, with a frame time of 0 as the only difference:
    // there the limit stays at 20, here it rises to 21.
    DrawnPath d({0, 5, 10, 15, 20}, 0.0f);
    d.drawer.Draw({0, 0, 23});
    EXPECT_EQ(d.drawer.maxPoint, 21);
}

TEST(SplineDrawer, TrailStaysAboutTwentyUnitsWhileTheHeadTravels) {
    DrawnPath d({-1, 0});
    // The head runs along a wavy line at 10 units per second, 60 frames a second.
    for (int frame = 1; frame <= 600; ++frame) {
        const float z = frame / 6.0f;
        d.drawer.Draw({3 * std::sin(z / 4), 0, z});
        d.world.Step(1 / 60.0f);
        // The path starts 1 unit long and needs about 20 units of travel to fill up, so its length
        // is checked only after that.
        if (z > 25) {
            ASSERT_NEAR(d.path.CalculateLength(), 20, 0.5f) << "frame " << frame;
            // Points lie a little over 5 units apart, so 20 units take about five of them; a count
            // that kept growing would mean the rear is not being removed.
            ASSERT_LE(d.path.PointCount(), 7) << "frame " << frame;
        }
    }
    EXPECT_EQ(d.drawer.maxPoint, 20);
    // At frame 600 z is 100, so the wave's argument z / 4 is 25.
    EXPECT_TRUE(Near(d.path.GetPointPosition(d.path.PointCount() - 1), {3 * std::sin(25.0f), 0, 100}, 1e-4f));
}

TEST(SplineDrawer, MissingOrTooShortPathIsReportedOnceAndDrawsNothing) {
    World world;
    LogCapture log;
    SplineDrawer& none = world.CreateObject("Tree").AddComponent<SplineDrawer>();
    Spline& single = world.CreateObject("Single").AddComponent<Spline>();
    single.SetPointPosition(0, {0, 0, 0});
    SplineDrawer& shortOne = world.CreateObject("Tree2").AddComponent<SplineDrawer>();
    shortOne.spline = &single;
    // Gives both drawers their first frame, one without a spline and one with a single point. The
    // count of 2 below is one error for each, with the Draw calls adding no more.
    world.Step(0.1f);
    none.Draw({1, 0, 0});
    shortOne.Draw({1, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "at least two points"), 2);
    EXPECT_EQ(single.PointCount(), 1);
}

}  // namespace

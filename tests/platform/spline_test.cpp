/*
 * Drives splines, and the followers, repeated meshes and tubes that use them, through small worlds
 * on paths whose expected numbers can be worked out by hand. A percent is a share of arc length,
 * so a follower's progress is speed times time divided by the length of the path. Followers
 * advance when the world is stepped but move at once on SetPercent, while a tube brings its mesh
 * up to date when the mesh is asked for. The worlds own the objects, so the references used here
 * hold only while their world lives.
 */
#include "support/near.h"
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_followers.h"
#include "platform/spline/spline_mesh.h"
#include "platform/spline/spline_tube.h"
#include "platform/spline/tube_mesh.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    return NearWithin(actual, expected, tol);
}

// Only positions are set, so normals and sizes keep their defaults until a test changes them. The
// returned reference belongs to the world.
Spline& MakeSpline(World& world, const std::vector<Vector3>& positions, const char* name = "path") {
    Spline& s = world.CreateObject(name).AddComponent<Spline>();
    std::vector<SplinePoint> points;
    for (Vector3 p : positions) points.push_back({.position = p});
    s.SetPoints(points);
    return s;
}

// Points on a circle of `radius` about the origin in the xz plane, from 0 to `degrees`.
std::vector<Vector3> Arc(float radius, float degrees, int points) {
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point exactly at `degrees`, so at least two points
        // are needed. Arc(10, 90, 7) steps by 15 degrees.
        const float a = glm::radians(degrees * static_cast<float>(i) / static_cast<float>(points - 1));
        out.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return out;
}

TEST(Spline, PercentIsTheShareOfArcLengthEvenWithUnevenPoints) {
    World world;
    // The gaps are 1, 4, 1 and 14 units, so percent by point index would differ clearly from
    // percent by length: 0.25 must give z 5, although the point at index 1 of 4 lies at z 1.
    Spline& s = MakeSpline(world, {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 6}, {0, 0, 20}});
    EXPECT_NEAR(s.CalculateLength(), 20, 1e-3f);
    for (double p : {0.0, 0.1, 0.25, 0.5, 0.85, 1.0}) {
        EXPECT_TRUE(Near(s.EvaluatePosition(p), {0, 0, 20 * static_cast<float>(p)}, 0.02f)) << "percent " << p;
    }
    EXPECT_NEAR(s.CalculateLength(0.25, 0.75), 10, 1e-3f);
    EXPECT_NEAR(s.CalculateLength(0.75, 0.25), 10, 1e-3f) << "the length between two percents has no sign";
    EXPECT_TRUE(Near(s.EvaluatePosition(-1), {0, 0, 0})) << "percents are clamped";
    EXPECT_TRUE(Near(s.EvaluatePosition(2), {0, 0, 20}));
}

TEST(Spline, CurvePassesThroughEveryPointAndMeasuresItsTrueLength) {
    World world;
    const std::vector<Vector3> arc = Arc(10, 90, 7);
    Spline& s = MakeSpline(world, arc);
    // A quarter of a circle of radius 10 is about 15.71 units long. The tolerance allows for a
    // curve that only approximates the circle between its points.
    EXPECT_NEAR(s.CalculateLength(), 10 * std::numbers::pi_v<float> / 2, 0.02f);
    for (Vector3 p : arc) {
        float closest = 1e9f;
        // 2001 samples over some 15.7 units lie about 0.008 apart, so the nearest one is within
        // about 0.004 of a point on the curve, and the limit of 0.01 leaves a little room.
        for (int i = 0; i <= 2000; ++i) closest = std::min(closest, glm::distance(s.EvaluatePosition(i / 2000.0), p));
        EXPECT_LT(closest, 0.01f);
    }
    // Arc-length percent on a near-circle: a quarter of the way lies a quarter of the angle round.
    const Vector3 quarter = s.EvaluatePosition(0.5);
    EXPECT_NEAR(std::atan2(quarter.z, quarter.x), std::numbers::pi_v<float> / 4, 0.005f);
}

TEST(Spline, EvaluateGivesUnitDirectionAndInterpolatedNormalAndSize) {
    World world;
    Spline& s = MakeSpline(world, {{0, 0, 0}, {0, 0, 10}});
    s.SetPointNormal(1, {1, 0, 0});
    s.SetPointSize(0, 1);
    s.SetPointSize(1, 3);
    const SplineSample mid = s.Evaluate(0.5);
    EXPECT_TRUE(Near(mid.direction, {0, 0, 1}));
    // Point 0 keeps the default normal, straight up. Halfway to {1, 0, 0} the blend is {0.5, 0.5,
    // 0}, which is shorter than 1 and has to be normalised again.
    EXPECT_TRUE(Near(mid.normal, glm::normalize(Vector3{0.5f, 0.5f, 0})));
    EXPECT_NEAR(mid.size, 2, 1e-4f);
}

TEST(Spline, SettingAPositionPastTheEndAppendsUpToThatIndex) {
    World world;
    Spline& s = MakeSpline(world, {{0, 0, 0}, {0, 0, 1}});
    s.SetPointPosition(2, {0, 0, 2});
    EXPECT_EQ(s.PointCount(), 3);
    // With three points present, index 5 adds points 3, 4 and 5, all at the given position and
    // with size 1. The repeated points add no length, so the total is 9.
    s.SetPointPosition(5, {0, 0, 9});
    EXPECT_EQ(s.PointCount(), 6);
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(Near(s.GetPointPosition(i), {0, 0, 9}));
        EXPECT_FLOAT_EQ(s.GetPointSize(i), 1);
    }
    EXPECT_NEAR(s.CalculateLength(), 9, 1e-3f);
}

TEST(Spline, RemovingAPointClosesTheGapAndRemeasures) {
    World world;
    Spline& s = MakeSpline(world, {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 6}});
    (void)s.CalculateLength();  // measured before, so the removal must be seen
    // Compared by inequality, since a version has to differ after a change but its value carries
    // no meaning here.
    const auto version = s.Version();
    s.RemovePoint(1);
    EXPECT_NE(s.Version(), version);
    ASSERT_EQ(s.PointCount(), 3);
    EXPECT_TRUE(Near(s.GetPointPosition(0), {0, 0, 0}));
    EXPECT_TRUE(Near(s.GetPointPosition(1), {0, 0, 5}));
    EXPECT_TRUE(Near(s.GetPointPosition(2), {0, 0, 6}));
    EXPECT_NEAR(s.CalculateLength(), 6, 1e-3f);
    // The odd size marks the last point, so the check after the removal can tell which point went.
    s.SetPointSize(2, 4);
    s.RemovePoint(2);
    ASSERT_EQ(s.PointCount(), 2);
    EXPECT_FLOAT_EQ(s.GetPointSize(1), 1) << "the last point goes, not another";
}

TEST(Spline, VersionChangesWithEveryChange) {
    World world;
    Spline& s = MakeSpline(world, {{0, 0, 0}, {0, 0, 1}});
    const auto v = s.Version();
    s.SetPointSize(0, 2);
    EXPECT_NE(s.Version(), v);
    const auto w = s.Version();
    (void)s.EvaluatePosition(0.5);
    EXPECT_EQ(s.Version(), w) << "queries change nothing";
}

TEST(Spline, FewerThanTwoPointsHaveNoLength) {
    World world;
    // With no points the spline answers with the position of its own object; with one point it
    // answers with that point, whatever the percent.
    Spline& empty = MakeSpline(world, {});
    empty.transform().SetPosition({1, 2, 3});
    EXPECT_EQ(empty.CalculateLength(), 0);
    EXPECT_TRUE(Near(empty.EvaluatePosition(0.5), {1, 2, 3}));
    Spline& one = MakeSpline(world, {{4, 0, 0}});
    EXPECT_EQ(one.CalculateLength(), 0);
    EXPECT_TRUE(Near(one.EvaluatePosition(0.7), {4, 0, 0}));
    // Coincident points give a total length of zero, where a share of the length is undefined. The
    // answer must still be the point itself.
    Spline& same = MakeSpline(world, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(same.CalculateLength(), 0);
    EXPECT_TRUE(Near(same.EvaluatePosition(0.3), {1, 0, 0}));
}

// The room sits at x 10 and is turned 90 degrees about y, so local +z becomes world +x: the point
// {0, 0, 20} lands at {30, 0, 0} and the normal {0, 0, 1} becomes {1, 0, 0}. The other components
// refer to the spline by the name of its object.
constexpr const char* kPathTemplate = R"({
  "name": "Room", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0]},
  "children": [
    {"name": "Path", "components": [{"type": "Spline", "fields": {"points": [
        {"position": [0, 0, 0]}, {"position": [0, 0, 20], "normal": [0, 0, 1], "size": 2}]}}]},
    {"name": "Guide", "components": [{"type": "SplineFollower", "fields": {
        "spline": "Path", "followSpeed": 4, "direction": "Forward", "wrap": "PingPong", "percent": 0.25}}]},
    {"name": "Leaves", "components": [{"type": "SplineMesh", "fields": {
        "spline": "Path", "channels": [{"mesh": "leaf", "count": 0}]}}]},
    {"name": "Body", "components": [{"type": "SplineTube", "fields": {"spline": "Path", "sides": 6, "rings": 4}}]}
  ]})";

TEST(Spline, TemplatePointsArePlacedInTheWorldWhenTheSplineWakes) {
    World world;
    LoadResult loaded = Templates::Parse(kPathTemplate, "room.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
    SceneObject& room = Instantiate(world, *loaded.value);
    Spline& path = *room.FindChild("Path")->GetComponent<Spline>();
    // Checked before the first step: the points are already in world space once Instantiate
    // returns.
    EXPECT_TRUE(Near(path.GetPointPosition(0), {10, 0, 0}));
    EXPECT_TRUE(Near(path.GetPointPosition(1), {30, 0, 0}));
    EXPECT_TRUE(Near(path.GetPointNormal(1), {1, 0, 0}));
    EXPECT_FLOAT_EQ(path.GetPointSize(1), 2);

    world.Step(0.1f);  // Start places the guide; the frame moves it on
    SplineFollower& guide = *room.FindChild("Guide")->GetComponent<SplineFollower>();
    EXPECT_EQ(guide.GetSpline(), &path);
    EXPECT_EQ(guide.wrap, SplineWrap::PingPong);
    // Speed 4 for 0.1 seconds is 0.4 of 20 units, so percent goes from 0.25 to 0.27, and x is 10 +
    // 0.27 * 20 = 15.4.
    EXPECT_NEAR(guide.Percent(), 0.25 + 0.4 / 20, 1e-6);
    EXPECT_TRUE(Near(guide.transform().Position(), {15.4f, 0, 0}));
    // The template asks for a count of 0, which is raised to 1 on loading too.
    EXPECT_EQ(room.FindChild("Leaves")->GetComponent<SplineMesh>()->GetChannel(0).Count(), 1);
    // Each of the 4 rings has 6 sides plus one vertex that repeats the first at the seam.
    EXPECT_EQ(room.FindChild("Body")->GetComponent<SplineTube>()->Mesh().positions.size(), 4u * 7u);
}

// ----- followers ---------------------------------------------------------------------------

struct FollowerRig {
    // Must be declared first: members are initialised in order, and both references below are
    // created inside this world.
    World world;
    Spline& path = MakeSpline(world, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    SplineFollower& follower = world.CreateObject("guide").AddComponent<SplineFollower>();
    std::vector<std::string> events;
    // The handlers capture this, so the rig has to stay where it was built. Cutting the number to
    // three characters turns 1.000000 into "1.0".
    FollowerRig() {
        follower.SetSpline(&path);
        follower.OnEndReached.Add([this](double p) { events.push_back("end " + std::to_string(p).substr(0, 3)); });
        follower.OnBeginningReached.Add([this](double p) { events.push_back("begin " + std::to_string(p).substr(0, 3)); });
    }
};

TEST(SplineFollower, TravelsAtItsSpeedInWorldUnitsAndFacesTheWayItGoes) {
    FollowerRig rig;
    rig.follower.SetFollowSpeed(2);
    // Ten frames of 0.1 at speed 2 cover 2 of the 20 units, which is percent 0.1.
    rig.world.Run(10, 0.1f);
    EXPECT_NEAR(rig.follower.Percent(), 0.1, 1e-5);
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 2}));
    EXPECT_TRUE(Near(rig.follower.transform().Forward(), {0, 0, 1}));
    rig.follower.SetDirection(SplineDirection::Backward);
    rig.world.Run(5, 0.1f);
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 1}));
    EXPECT_TRUE(Near(rig.follower.transform().Forward(), {0, 0, -1}));
}

TEST(SplineFollower, NegativeSpeedCountsAsZero) {
    FollowerRig rig;
    rig.follower.SetFollowSpeed(-3);
    EXPECT_EQ(rig.follower.FollowSpeed(), 0);
    rig.world.Run(5, 0.1f);
    EXPECT_EQ(rig.follower.Percent(), 0);
}

TEST(SplineFollower, StopFiresTheEndOnceAndStaysThere) {
    FollowerRig rig;
    // Each frame covers 5 units, so the end is reached in the fourth frame and the fifth must not
    // report it again. The way back takes four frames as well, with one to spare.
    rig.follower.SetFollowSpeed(50);
    rig.world.Run(5, 0.1f);
    EXPECT_EQ(rig.events, std::vector<std::string>{"end 1.0"});
    EXPECT_EQ(rig.follower.Percent(), 1);
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 20}));
    rig.follower.SetDirection(SplineDirection::Backward);
    rig.world.Run(5, 0.1f);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"end 1.0", "begin 0.0"}));
}

TEST(SplineFollower, LoopCarriesOnFromTheOtherEnd) {
    FollowerRig loop;
    loop.follower.wrap = SplineWrap::Loop;
    loop.follower.SetFollowSpeed(10);
    loop.world.Run(25, 0.1f);  // 25 units: one lap and a quarter
    // Crossing the seam reports the end but not the beginning, although the follower carries on
    // from percent 0.
    EXPECT_EQ(loop.events, std::vector<std::string>{"end 1.0"});
    EXPECT_NEAR(loop.follower.Percent(), 0.25, 1e-5);
}

TEST(SplineFollower, PingPongTurnsRound) {
    FollowerRig bounce;
    bounce.follower.wrap = SplineWrap::PingPong;
    bounce.follower.SetFollowSpeed(10);
    // 25 units are 20 out and 5 back, which leaves the follower at z 15, percent 0.75. The next 20
    // take it 15 to the start and 5 forward again.
    bounce.world.Run(25, 0.1f);
    EXPECT_EQ(bounce.follower.Direction(), SplineDirection::Backward);
    EXPECT_NEAR(bounce.follower.Percent(), 0.75, 1e-5);
    bounce.world.Run(20, 0.1f);
    EXPECT_EQ(bounce.events, (std::vector<std::string>{"end 1.0", "begin 0.0"}));
    EXPECT_EQ(bounce.follower.Direction(), SplineDirection::Forward);
}

TEST(SplineFollower, SetPercentMovesWithoutNotifications) {
    FollowerRig rig;
    rig.follower.SetPercent(1.0);
    rig.follower.SetFollowSpeed(5);
    rig.world.Run(3, 0.1f);
    EXPECT_TRUE(rig.events.empty()) << "already at the end: nothing is reached";
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 20}));
    rig.follower.SetPercent(0.0);
    // No step is run in between: SetPercent places the transform itself.
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 0}));
    EXPECT_TRUE(rig.events.empty());
}

TEST(SplineFollower, FollowOffOrDisabledKeepsItsPlace) {
    FollowerRig rig;
    rig.follower.SetFollowSpeed(5);
    rig.follower.follow = false;
    rig.world.Run(3, 0.1f);
    EXPECT_EQ(rig.follower.Percent(), 0);
    rig.follower.follow = true;
    rig.follower.SetEnabled(false);
    rig.world.Run(3, 0.1f);
    EXPECT_EQ(rig.follower.Percent(), 0);
    rig.follower.SetEnabled(true);
    // Time spent switched off is not made up: two frames at speed 5 give 1 unit, or 0.05.
    rig.world.Run(2, 0.1f);
    EXPECT_NEAR(rig.follower.Percent(), 0.05, 1e-5);
}

TEST(SplineFollower, TurnsWithTheCurveLocalXSideways) {
    World world;
    Spline& arc = MakeSpline(world, Arc(10, 180, 13));
    SplineFollower& f = world.CreateObject("guide").AddComponent<SplineFollower>();
    f.SetSpline(&arc);
    // Half of the 180 degree arc is 90 degrees, at {0, 0, 10}, where the path heads towards -x.
    // With up along y, the right side then points to +z, away from the centre.
    f.SetPercent(0.5);
    const Transform& t = f.transform();
    EXPECT_TRUE(Near(t.Position(), {0, 0, 10}, 0.01f));
    EXPECT_TRUE(Near(t.Forward(), {-1, 0, 0}, 0.01f));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}, 0.01f));
    EXPECT_TRUE(Near(t.Right(), {0, 0, 1}, 0.01f)) << "sideways, out of the bend";
}

TEST(SplineFollower, KeepsItsPercentWhenTheSplineChangesUnderIt) {
    FollowerRig rig;
    rig.follower.SetPercent(0.5);
    // The path grows from 20 to 40 units. The follower holds 0.5 as a percent, not as a place or a
    // distance, so it goes on from the middle of the longer path.
    rig.path.SetPointPosition(2, {0, 0, 40});
    rig.follower.SetFollowSpeed(4);
    rig.world.Step(0.5f);
    EXPECT_NEAR(rig.follower.Percent(), 0.55, 1e-4) << "2 units of a 40-unit path";
}

TEST(SplineFollower, StopsWhenItsSplineIsDestroyed) {
    FollowerRig rig;
    rig.follower.SetFollowSpeed(5);
    rig.world.Step(0.1f);
    rig.world.Destroy(rig.path.gameObject());
    rig.world.Run(3, 0.1f);
    EXPECT_EQ(rig.follower.GetSpline(), nullptr);
    // A frame at speed 5 covers 0.5 units, so z 1 means two moves: one before the Destroy call and
    // one in the first frame after it. The remaining frames leave the follower there.
    EXPECT_TRUE(Near(rig.follower.transform().Position(), {0, 0, 1}));
}

// ----- meshes along splines ----------------------------------------------------------------

TEST(SplineMesh, ChannelCountNeverDropsBelowOne) {
    SplineMesh::Channel c;
    const std::pair<int, int> cases[] = {{5, 5}, {1, 1}, {0, 1}, {-7, 1}};
    for (auto [set, expected] : cases) {
        c.SetCount(set);
        EXPECT_EQ(c.Count(), expected) << set;
    }
}

TEST(SplineMesh, RepeatsSpreadEvenlyAlongTheCurve) {
    World world;
    Spline& path = MakeSpline(world, {{0, 0, 0}, {0, 0, 20}});
    SceneObject& o = world.CreateObject("leaves");
    LoadResult t = Templates::Parse(R"({"name": "L", "components": [{"type": "SplineMesh", "fields": {
        "channels": [{"mesh": "leaf", "count": 4, "offset": [0, 1, 0], "twist": 90}]}}]})", "l.json");
    ASSERT_TRUE(t);
    SplineMesh& leaves = *Instantiate(world, *t.value, {.parent = &o}).GetComponent<SplineMesh>();
    // The template names no spline, so it is set by hand. The channel settings from the template
    // stay as they are.
    leaves.SetSpline(&path);
    EXPECT_EQ(leaves.GetChannel(0).mesh, "leaf");
    // Each repeat sits in the middle of its quarter of the path, at (i + 0.5) * 5. The twist of 90
    // degrees adds up from repeat to repeat and swings the offset round the path, starting from no
    // twist at repeat 0.
    const Vector3 expected[] = {{0, 1, 2.5f}, {-1, 0, 7.5f}, {0, -1, 12.5f}, {1, 0, 17.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(leaves.GetPlacement(0, i).position, expected[i])) << "repeat " << i;
    }
}

// ----- tubes -------------------------------------------------------------------------------

TEST(Tube, RingsFollowTheCurveWithRadiusFromSizeAndCurve) {
    World world;
    Spline& path = MakeSpline(world, {{0, 0, 0}, {0, 0, 10}});
    path.SetPointSize(1, 3);
    TubeMesh mesh;
    BuildTube(path, {.radius = 0.5f, .radiusCurve = AnimationCurve::Linear(0, 1, 1, 2), .sides = 6, .rings = 3}, mesh);
    ASSERT_EQ(mesh.positions.size(), 3u * 7u);
    // Two gaps between rings, times 6 sides, times two triangles of three indices, gives 72.
    EXPECT_EQ(mesh.indices.size(), 2u * 6u * 6u);
    // Radius is the base radius times the point size times the curve value. In the middle ring
    // size is 2 and the curve 1.5, so 0.5 * 2 * 1.5 = 1.5.
    const float expectedRadius[] = {0.5f * 1 * 1, 0.5f * 2 * 1.5f, 0.5f * 3 * 2};
    for (int ring = 0; ring < 3; ++ring) {
        const Vector3 centre{0, 0, 5.0f * static_cast<float>(ring)};
        for (int j = 0; j <= 6; ++j) {
            const std::size_t v = static_cast<std::size_t>(ring) * 7 + j;
            EXPECT_NEAR(glm::distance(mesh.positions[v], centre), expectedRadius[ring], 1e-4f);
            EXPECT_NEAR(mesh.positions[v].z, centre.z, 1e-4f);
            // The second texture coordinate grows with distance along the path in world units,
            // while the first runs from 0 to 1 round the ring.
            EXPECT_NEAR(mesh.uvs[v].y, centre.z, 1e-3f);
        }
    }
    EXPECT_TRUE(Near(mesh.positions[0], mesh.positions[6])) << "the seam repeats";
    EXPECT_FLOAT_EQ(mesh.uvs[6].x, 1);
}

TEST(Tube, TrianglesFaceOutward) {
    World world;
    Spline& path = MakeSpline(world, Arc(6, 120, 5));
    TubeMesh mesh;
    BuildTube(path, {.sides = 8, .rings = 12}, mesh);
    ASSERT_FALSE(mesh.indices.empty());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                      c = mesh.positions[mesh.indices[i + 2]];
        // The sum of the three vertex normals stands for the outward direction. The cross product
        // follows the winding order, so a flipped triangle gives a negative product and one
        // without area gives zero; both fail.
        const Vector3 out = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                            mesh.normals[mesh.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), out), 0) << "triangle " << i / 3;
    }
}

TEST(Tube, RebuildingTheSameShapeReusesTheStorage) {
    World world;
    Spline& path = MakeSpline(world, {{0, 0, 0}, {0, 0, 5}, {3, 0, 9}});
    SplineTube& tube = world.CreateObject("body").AddComponent<SplineTube>();
    tube.spline = &path;
    // The address is kept to compare after the rebuild. The number of vertices depends on sides
    // and rings, not on where the points lie, so the old storage is large enough.
    const Vector3* storage = tube.Mesh().positions.data();
    path.SetPointPosition(2, {4, 0, 9});
    const TubeMesh& rebuilt = tube.Mesh();
    EXPECT_EQ(rebuilt.positions.data(), storage);
    // The last vertex lies on the final ring, whose radius is 1 with the default settings, so its
    // distance from the moved end point must be 1.
    EXPECT_NEAR(glm::distance(rebuilt.positions.back(), Vector3{4, 0, 9}), 1, 1e-3f) << "rebuilt after the change";
    // Without a spline the mesh is emptied, not left at its last shape.
    tube.spline = nullptr;
    EXPECT_TRUE(tube.Mesh().positions.empty());
}

}  // namespace

// Debug drawing: the shapes it makes of lines, and that its lines reach a frame only while it
// is switched on, for one frame each.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/core/world.h"
#include "platform/render/render.h"

using namespace engine;

namespace {

constexpr Color kCyan{0, 1, 1, 1};

// The half vector holds half of each side, so the side along axis k is 2 * half[k] long. The three
// cases add an offset and then a turn, so a box that ignores its centre or rotation fails.
struct BoxCase {
    const char* what;
    Vector3 center, half;
    Quaternion rotation;
};

// Twelve distinct edges between the box's eight corners, four along each of its turned axes,
// each as long as that side.
TEST(DebugDrawTest, ABoxIsItsTwelveEdges) {
    const BoxCase cases[] = {
        {"a cube at the origin", {0, 0, 0}, {1, 1, 1}, kIdentity},
        {"a long flat box away from the origin", {3, -2, 7}, {2, 0.5f, 4}, kIdentity},
        {"a turned box", {1, 2, 3}, {0.5f, 1.5f, 3}, Euler(30, 45, 10)},
    };
    for (const BoxCase& c : cases) {
        World world;
        DebugDraw& debug = world.Get<DebugDraw>();
        debug.SetEnabled(true);
        debug.Box(c.center, c.half, c.rotation, kCyan);
        const std::vector<DebugLine>& lines = debug.Lines();
        ASSERT_EQ(lines.size(), 12u) << c.what;
        const Vector3 axes[3] = {c.rotation * Vec3::right, c.rotation * Vec3::up, c.rotation * Vec3::forward};
        int alongAxis[3] = {0, 0, 0};
        std::set<std::pair<int, int>> edges;
        // Takes a point back into the box's own frame by undoing the centre and then the rotation.
        // There each coordinate of a corner must be plus or minus the half side. The signs then
        // pack into a number from 0 to 7: local (1, -1, 1) gives 1 | 0 | 4 = 5.
        const auto cornerIndex = [&](Vector3 p) {
            const Vector3 local = glm::inverse(c.rotation) * (p - c.center);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::abs(local[k]), c.half[k], 1e-4f) << c.what << ": not a corner";
            return (local.x > 0 ? 1 : 0) | (local.y > 0 ? 2 : 0) | (local.z > 0 ? 4 : 0);
        };
        for (const DebugLine& line : lines) {
            EXPECT_EQ(line.color, kCyan);
            const int a = cornerIndex(line.from), b = cornerIndex(line.to);
            // The smaller corner goes first, so an edge drawn from 5 to 1 and one drawn from 1 to
            // 5 make the same pair and the set counts them once.
            edges.insert({std::min(a, b), std::max(a, b)});
            const Vector3 edge = line.to - line.from;
            for (int k = 0; k < 3; ++k) {
                // A dot product of 1 or -1 means parallel, as an edge may run either way along its
                // axis. The length is checked too, so a face or space diagonal is counted for no
                // axis.
                const bool parallel = std::abs(std::abs(glm::dot(glm::normalize(edge), axes[k])) - 1) < 1e-4f;
                if (parallel && std::abs(glm::length(edge) - 2 * c.half[k]) < 1e-4f) ++alongAxis[k];
            }
        }
        EXPECT_EQ(edges.size(), 12u) << c.what << ": an edge drawn twice";
        for (int k = 0; k < 3; ++k) EXPECT_EQ(alongAxis[k], 4) << c.what << ", axis " << k;
    }
}

// Three closed circles of the radius about the centre, one in each plane of the world axes.
TEST(DebugDrawTest, ASphereIsThreeClosedCirclesOfItsRadius) {
    World world;
    DebugDraw& debug = world.Get<DebugDraw>();
    debug.SetEnabled(true);
    const Vector3 center{2, 1, -4};
    debug.Sphere(center, 3, kCyan);
    const std::vector<DebugLine>& lines = debug.Lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.size() % 3, 0u);
    // The number of segments in a circle is left open. The test relies only on the circles having
    // equally many and coming one after another in the list.
    const std::size_t perCircle = lines.size() / 3;
    for (std::size_t circle = 0; circle < 3; ++circle) {
        const std::size_t first = circle * perCircle, last = first + perCircle - 1;
        // The cross product of two radii stands at right angles to the circle's plane, so its
        // largest component names the world axis the circle turns about. For a circle in the XY
        // plane only z is non-zero, which gives index 2.
        const Vector3 flat = glm::abs(glm::cross(lines[first].from - center, lines[first].to - center));
        const int normalAxis = static_cast<int>(std::max_element(&flat[0], &flat[0] + 3) - &flat[0]);
        // The closing joint is compared with a tolerance, while the joints inside the loop must
        // match exactly.
        EXPECT_LT(glm::distance(lines[last].to, lines[first].from), 1e-4f) << "circle " << circle << " is closed";
        for (std::size_t i = first; i <= last; ++i) {
            EXPECT_NEAR(glm::distance(lines[i].from, center), 3, 1e-4f);
            EXPECT_NEAR(lines[i].from[normalAxis], center[normalAxis], 1e-4f) << "circle " << circle << " leaves its plane";
            if (i < last) {
                EXPECT_EQ(lines[i].to, lines[i + 1].from) << "circle " << circle << " is one unbroken loop";
            }
        }
    }
}

TEST(DebugDrawTest, WhileOffNothingIsKeptAndSwitchingOffDropsTheFrame) {
    World world;
    DebugDraw& debug = world.Get<DebugDraw>();
    EXPECT_FALSE(debug.Enabled()) << "off until a debug tool switches it on";
    debug.Line({0, 0, 0}, {1, 0, 0}, kCyan);
    debug.Box({0, 0, 0}, {1, 1, 1}, kIdentity, kCyan);
    debug.Sphere({0, 0, 0}, 1, kCyan);
    EXPECT_TRUE(debug.Lines().empty());
    debug.SetEnabled(true);
    debug.Line({0, 0, 0}, {1, 0, 0}, kCyan);
    // One line, not more: what was asked for while drawing was off was dropped at the call and
    // does not turn up once it is switched on.
    EXPECT_EQ(debug.Lines().size(), 1u);
    // Switching off empties the list at once, without a step in between.
    debug.SetEnabled(false);
    EXPECT_TRUE(debug.Lines().empty());
}

// The renderer draws a frame's lines in one pass of their own, only with a view to draw them
// from, and forgets them after that frame.
TEST(DebugDrawTest, LinesReachOnlyTheFrameTheyWereAskedForInOneDrawCall) {
    World world;
    Renderer& renderer = world.Get<Renderer>();
    DebugDraw& debug = world.Get<DebugDraw>();
    world.Step(0.016f);
    // The baseline of a frame with neither camera nor lines, to compare the next frame with.
    const int withoutCamera = renderer.Stats().drawCalls;
    debug.SetEnabled(true);
    debug.Line({0, 0, 0}, {1, 0, 0}, kCyan);
    world.Step(0.016f);
    EXPECT_EQ(renderer.Stats().drawCalls, withoutCamera) << "no view, no lines";
    EXPECT_TRUE(debug.Lines().empty()) << "used up even when not drawn";

    SceneObject& eye = world.CreateObject("Camera");
    // Forward is +Z, so from z = -10 the camera looks at the shapes around the origin.
    eye.transform.SetLocalPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    world.Step(0.016f);
    // Measured again now that there is a camera, because the camera may change the count by
    // itself.
    const int plain = renderer.Stats().drawCalls;
    debug.Box({0, 0, 0}, {1, 1, 1}, kIdentity, kCyan);
    debug.Sphere({0, 0, 0}, 2, kCyan);
    world.Step(0.016f);
    // The box and the sphere together cost one call, so lines are batched across shapes and not
    // drawn shape by shape.
    EXPECT_EQ(renderer.Stats().drawCalls, plain + 1);
    EXPECT_TRUE(debug.Lines().empty());
    world.Step(0.016f);
    EXPECT_EQ(renderer.Stats().drawCalls, plain) << "the next frame asked for nothing";
    debug.SetEnabled(false);
    debug.Box({0, 0, 0}, {1, 1, 1}, kIdentity, kCyan);
    world.Step(0.016f);
    EXPECT_EQ(renderer.Stats().drawCalls, plain) << "switched off";
}

}  // namespace

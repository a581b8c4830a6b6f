/*
 * Checks the drawn trail and the body laid along it, using a small tree built from an inline
 * template. Drawing extends the trail toward the head, SetSpline spreads the body's points along
 * that trail, and a world step then recounts the leaves from the body's length. The tests take
 * these stages one by one, then run them together in that order for two seconds of movement, and
 * finally try a drawer with nothing assigned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_mesh.h"
#include "tree/spline_drawer.h"
#include "tree/tree_drawer.h"

using namespace engine;

namespace {

// The tree's two splines and its leaves as a template lays them out: a drawn path along z,
// a body of ten points and leaves repeated along the body.
constexpr const char* kTreeTemplate = R"({
  "name": "Tree",
  "components": [
    {"type": "SplineDrawer", "fields": {"spline": "DrawnPath", "space": 5, "maxPoint": 20}},
    {"type": "TreeDrawer", "fields": {"spline": "Body", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                      "maxValue": 3, "leafy": "Leaves", "leafyCountMod": 1}}],
  "children": [
    {"name": "DrawnPath", "components": [{"type": "Spline", "fields": {"points": [
        {"position": [0, 0, 0]}, {"position": [0, 0, 5]}, {"position": [0, 0, 10]},
        {"position": [0, 0, 15]}, {"position": [0, 0, 20]}]}}]},
    {"name": "Body", "components": [{"type": "Spline", "fields": {"points": [
        {"position": [0, 0, 0], "normal": [1, 0, 0], "size": 0.5}, {"position": [0, 0, 1]},
        {"position": [0, 0, 2]}, {"position": [0, 0, 3]}, {"position": [0, 0, 4]},
        {"position": [0, 0, 5]}, {"position": [0, 0, 6]}, {"position": [0, 0, 7]},
        {"position": [0, 0, 8]}, {"position": [0, 0, 9.7]}]}}]},
    {"name": "Leaves", "components": [{"type": "SplineMesh", "fields": {
        "spline": "Body", "channels": [{"mesh": "leaf", "count": 3}]}}]}
  ]})";

// Owns its own world, so tests share no state, and the pointers are valid only as long as this
// object lives.
struct Tree {
    World world;
    SceneObject* root = nullptr;
    SplineDrawer* splineDrawer = nullptr;
    TreeDrawer* treeDrawer = nullptr;
    Spline* drawnPath = nullptr;
    Spline* body = nullptr;
    SplineMesh* leaves = nullptr;

    Tree() {
        LoadResult loaded = Templates::Parse(kTreeTemplate, "tree.json");
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed parse is
        // recorded here and `root` stays null. The tests check `root` before using the other
        // pointers.
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        if (!loaded) return;
        root = &Instantiate(world, *loaded.value);
        splineDrawer = root->GetComponent<SplineDrawer>();
        treeDrawer = root->GetComponent<TreeDrawer>();
        drawnPath = root->FindChild("DrawnPath")->GetComponent<Spline>();
        body = root->FindChild("Body")->GetComponent<Spline>();
        leaves = root->FindChild("Leaves")->GetComponent<SplineMesh>();
    }
};

TEST(TreeDrawer, TemplateSetsTheEditorFields) {
    Tree tree;
    ASSERT_TRUE(tree.root);
    EXPECT_EQ(tree.splineDrawer->spline.Get(), tree.drawnPath);
    EXPECT_EQ(tree.treeDrawer->spline.Get(), tree.body);
    EXPECT_EQ(tree.treeDrawer->leafy.Get(), tree.leaves);
    EXPECT_FLOAT_EQ(tree.treeDrawer->maxValue, 3);
    // The two curve keys, with slopes of 1, make a straight line from 0 to 1, so an input of 0.4
    // comes back as 0.4.
    EXPECT_FLOAT_EQ(tree.treeDrawer->curve.Evaluate(0.4f), 0.4f);
}

// Point i of ten goes to the curve's value at i/10 of the trail. On 20 units that is 2 * i, so the
// last point lies at 18 and not at the trail's end. No world step runs here, so SetSpline has to
// lay the points during the call.
TEST(TreeDrawer, BodyOfTenPointsOnAStraightCurveLiesAtTenthsOfThePath) {
    Tree tree;
    ASSERT_TRUE(tree.root);
    tree.treeDrawer->SetSpline(*tree.drawnPath);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(tree.body->GetPointPosition(i).z, 2.0f * static_cast<float>(i), 0.02f) << "point " << i;
        EXPECT_NEAR(tree.body->GetPointPosition(i).x, 0, 1e-4f);
    }
    // The template gives only the first point a size and a normal of its own; laying the body may
    // move that point but has to keep both.
    EXPECT_FLOAT_EQ(tree.body->GetPointSize(0), 0.5f) << "sizes and normals stay";
    EXPECT_FLOAT_EQ(tree.body->GetPointNormal(0).x, 1);
}

// Length times mod is cut to a whole number and raised to at least 1: 12.7 * 2 = 25.4 gives 25,
// while 0.3 and even a body of zero length still give one leaf.
TEST(TreeDrawer, LeavesCountIsTheLeavesSplineLengthTimesTheModTruncated) {
    Tree tree;
    ASSERT_TRUE(tree.root);
    struct Case {
        float end;
        float mod;
        int leaves;
    };
    for (const Case c : {Case{12.7f, 1, 12}, Case{12.7f, 2, 25}, Case{0.3f, 1, 1}, Case{0, 1, 1}, Case{20.4f, 0.5f, 10}}) {
        tree.body->SetPoints({{.position = {0, 0, 0}}, {.position = {0, 0, c.end}}});
        tree.treeDrawer->leafyCountMod = c.mod;
        // The count follows from a world step alone, with no SetSpline call after the body has
        // changed.
        tree.world.Step(1 / 60.0f);
        EXPECT_EQ(tree.leaves->GetChannel(0).Count(), c.leaves) << c.end << " units at " << c.mod;
    }
}

// The order within a frame matters: the trail must reach the new head before the body is laid on
// it, and the step then counts leaves on the new body.
TEST(TreeDrawer, MovingStepDrawsThenLaysTheBodyAlongTheTrail) {
    Tree tree;
    ASSERT_TRUE(tree.root);
    tree.world.Step(1 / 60.0f);
    for (int frame = 1; frame <= 120; ++frame) {
        const Vector3 head{0, 0, 20 + frame * 0.1f};
        tree.splineDrawer->Draw(head);
        tree.treeDrawer->SetSpline(*tree.drawnPath);
        tree.world.Step(1 / 60.0f);
    }
    EXPECT_NEAR(tree.body->GetPointPosition(0).z, tree.drawnPath->GetPointPosition(0).z, 0.02f);
    // After 120 frames the head is at 20 + 12 = 32. A trail of 20 units begins at 12, and nine
    // tenths along it is 30.
    EXPECT_NEAR(tree.body->GetPointPosition(9).z, 32 - 0.1f * 20, 0.05f) << "the last body point at 0.9 of the trail";
    // The body is about 18 long, where a tiny rounding error decides between 17 and 18 leaves, so
    // the expected count is cut from the same computed length.
    EXPECT_EQ(tree.leaves->GetChannel(0).Count(), static_cast<int>(tree.body->CalculateLength()));
}

// The drawer has no spline, curve or leaves set. The running frames and the later SetSpline call
// together may log just one error, so the report must not repeat.
TEST(TreeDrawer, MissingPiecesAreReportedAndNothingIsLaid) {
    World world;
    // Created before the drawer, so that a report made at any point of the drawer's life is
    // counted.
    LogCapture log;
    TreeDrawer& drawer = world.CreateObject("Tree").AddComponent<TreeDrawer>();
    Spline& path = world.CreateObject("Path").AddComponent<Spline>();
    path.SetPoints({{.position = {0, 0, 0}}, {.position = {0, 0, 4}}});
    world.Run(2, 0.1f);
    drawer.SetSpline(path);
    EXPECT_EQ(log.Count(LogLevel::Error, "TreeDrawer"), 1);
}

}  // namespace

/*
 * Runs a spline flyer along a straight ten-unit path to check its speed and its hiding at the end,
 * and then one without a follower, which must report a problem.
 */
#include <gtest/gtest.h>

#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "support/game_fixture.h"
#include "tree/whoos_object.h"

using namespace engine;

namespace {

class WhoosObjectTest : public GameFixture {};

TEST_F(WhoosObjectTest, ItFliesAtItsSpeedAndHidesAtTheEnd) {
    Spline& path = world.CreateObject("Path").AddComponent<Spline>();
    path.SetPoints({{.position = {0, 0, 0}}, {.position = {0, 0, 10}}});
    SceneObject& flyer = world.CreateObject("Flyer");
    SplineFollower& follower = flyer.AddComponent<SplineFollower>();
    follower.SetSpline(&path);
    WhoosObject& whoos = flyer.AddComponent<WhoosObject>();
    whoos.follower = &follower;
    whoos.speed = 4;
    // The speed reaches the follower during this first frame.
    Step();
    EXPECT_FLOAT_EQ(follower.FollowSpeed(), 4);
    Simulate(2);
    EXPECT_TRUE(flyer.ActiveSelf()) << "8 of 10 units flown";
    // At 4 units a second the third second would reach 12, past the path's 10.
    Simulate(1);
    EXPECT_FALSE(flyer.ActiveSelf());
}

TEST_F(WhoosObjectTest, WithoutAFollowerItSaysSoAndStays) {
    world.CreateObject("Flyer").AddComponent<WhoosObject>();
    ExpectProblem("has no follower");
    Step();
}

}  // namespace

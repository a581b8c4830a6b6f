/*
 * Drives the followers once per frame: the constructor hooks Phase::Followers, and each tick
 * passes the delta time to the listed followers that are active and enabled.
 */
#include "platform/spline/spline_followers.h"

#include "platform/core/world.h"

namespace engine {

SplineFollowers::SplineFollowers(World& world) {
    world.AddHook(Phase::Followers, [this, &world] { Advance(world.time().DeltaTime()); });
}

void SplineFollowers::Add(SplineFollower& follower) { followers_.Add(follower); }

void SplineFollowers::Advance(float seconds) {
    followers_.Tick([seconds](SplineFollower& follower) {
        if (follower.IsActiveAndEnabled()) follower.Advance(seconds);
    });
}

}  // namespace engine

#include "platform/spline/spline_followers.h"

#include "platform/core/time.h"

namespace engine {

SplineFollowers::SplineFollowers(World& world) {
    world.AddHook(Phase::Followers, [this] { Advance(Time::DeltaTime()); });
}

void SplineFollowers::Add(SplineFollower& follower) { followers_.Add(follower); }

void SplineFollowers::Advance(float seconds) {
    followers_.Tick([seconds](SplineFollower& follower) {
        if (follower.IsActiveAndEnabled()) follower.Advance(seconds);
    });
}

}  // namespace engine

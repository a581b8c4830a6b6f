#include "platform/spline/spline_followers.h"

#include "platform/core/time.h"

namespace engine {

SplineFollowers::SplineFollowers(World& world) {
    world.AddHook(Phase::Followers, [this] { Advance(Time::DeltaTime()); });
}

void SplineFollowers::Add(SplineFollower& follower) { followers_.emplace_back(&follower); }

void SplineFollowers::Advance(float seconds) {
    // Indexed: a notification may create followers, which wait for the next frame.
    const std::size_t count = followers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SplineFollower* f = followers_[i].Get();
        if (f && f->IsActiveAndEnabled()) f->Advance(seconds);
    }
    std::erase_if(followers_, [](const Ref<SplineFollower>& f) { return !f; });
}

}  // namespace engine

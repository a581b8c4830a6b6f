#pragma once

#include "platform/core/tick_list.h"
#include "platform/core/world.h"
#include "platform/spline/spline_follower.h"

namespace engine {

/// The world's spline followers, advanced in creation order in Phase::Followers by the frame's
/// game time. Followers join when they wake and leave when they are destroyed.
class SplineFollowers : public Service {
public:
    explicit SplineFollowers(World& world);
    void Add(SplineFollower& follower);
    /// Moves every active, enabled follower on by `seconds`.
    void Advance(float seconds);

private:
    TickList<SplineFollower> followers_;
};

}  // namespace engine

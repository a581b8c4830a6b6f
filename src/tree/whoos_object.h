#pragma once
// A one-shot flying effect: its follower carries it along a spline at `speed`, and the object
// hides itself when the follower reaches the end.

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/spline/spline.h"

class WhoosObject : public engine::Component {
    GW_COMPONENT(WhoosObject, "WhoosObject")

    engine::Ref<engine::SplineFollower> follower;
    float speed = 5;  ///< follow speed set before the first frame, world units per second

    /// Deactivates this object; `value` (the follower's percent) is ignored.
    void Deactivate(double value);

    void Start() override;
    void Describe(engine::Fields& f) override;
};

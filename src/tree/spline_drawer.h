#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/spline/spline.h"

/// Records the trail of the tree's head as the drawn path: the last point follows the head, a
/// new point is begun each time the head has gone `space` units from the one before, and the
/// rear end is pulled forward so that about `maxPoint` world units of trail remain. Driven by the
/// tree's movement step; per frame it only shows the head point's normal to the debug view.
/// Positions are world space.
class SplineDrawer : public engine::Component {
    GW_COMPONENT(SplineDrawer, "SplineDrawer")

    engine::Ref<engine::Spline> spline;  ///< the drawn path; point 0 is its rear end
    float space = 5;                     ///< world units after which the head point is left behind
    int maxPoint = 20;                   ///< length limit of the drawn path, in world units

    /// Moves the head point to `pos` (world), grows the path at the head and trims its rear.
    void Draw(engine::Vector3 pos);
    /// Index of the point that follows the head.
    int PointIndex() const { return _pointIndex; }

    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void FollowHead(engine::Spline& path, engine::Vector3 pos);
    void Trim(engine::Spline& path);
    void RelaxLimit();

    int _pointIndex = 0;
    bool _ready = false;  // the drawn path was there, with two points or more, before the first frame
};

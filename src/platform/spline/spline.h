#pragma once
// The spline toolkit: curves through editor-placed points (Spline), followers that carry an
// object along one (SplineFollower), meshes repeated along one (SplineMesh) and tubes built
// around one (BuildTube, SplineTube) as plain data for the renderer. Stands on the engine core
// and the data layer. Components are reached through `Ref<T>`, which reads empty once their
// object is destroyed; a follower or mesh whose spline is gone stays where it is.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"

namespace engine {

/// One editor-placed point of a spline.
struct SplinePoint {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};  ///< the curve's up at this point
    float size = 1;           ///< thickness at this point (tubes take it as a radius factor)
    void Describe(Fields& f);
};

/// A place on a spline.
struct SplineSample {
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};  ///< unit tangent, towards percent 1
    Vector3 normal{0, 1, 0};     ///< unit, interpolated between the points' normals
    float size = 1;
};

/// A centripetal Catmull-Rom curve through every point, in order. Percent is the share of arc
/// length: percent p lies p × length along the curve from point 0 (0.5 is halfway along the
/// curve, not halfway through the points). Normals and sizes change linearly between points.
/// The ends are straight continuations of the first and last segments; close points never make
/// the curve loop. Points are world-space; a template gives them relative to the spline's object,
/// and they are placed in the world once, when the spline wakes (moving the object later does not
/// move them). Queries after a change rebuild an arc-length table of the whole curve (linear in
/// the number of points); a query on an unchanged curve costs a binary search.
class Spline : public Component {
    GW_COMPONENT(Spline, "Spline")

    int PointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<SplinePoint>& GetPoints() const { return points_; }
    /// Replaces every point.
    void SetPoints(const std::vector<SplinePoint>& points);
    /// Removes point `index`; the later points move up one.
    void RemovePoint(int index);

    Vector3 GetPointPosition(int index) const;
    Vector3 GetPointNormal(int index) const;
    float GetPointSize(int index) const;
    /// Moves point `index` to `position` (world); an index at or past the end appends points up to
    /// it, each at `position` with an up normal and size 1.
    void SetPointPosition(int index, Vector3 position);
    void SetPointNormal(int index, Vector3 normal);
    void SetPointSize(int index, float size);

    /// Position, direction, normal and size at `percent` (clamped to [0, 1]).
    SplineSample Evaluate(double percent) const;
    /// World position at `percent` (clamped to [0, 1]).
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    /// True when two of the points lie apart, so that the curve has a length to travel.
    bool HasDistinctPoints() const;
    /// World units along the curve between two percents (each clamped to [0, 1]).
    float CalculateLength(double from = 0, double to = 1) const;
    /// Changes with every change of a point, for those who cache what they build from the curve.
    std::uint64_t Version() const { return version_; }

    void Awake() override;
    void Describe(Fields& f) override;

private:
    struct Segment {
        Vector3 a, b, c, d;  // position(u) = a + b·u + c·u² + d·u³ for u in [0, 1]
        Vector3 At(float u) const { return a + u * (b + u * (c + u * d)); }
        Vector3 Slope(float u) const { return b + u * (2.0f * c + 3.0f * u * d); }
    };
    void Changed();
    void Rebuild() const;
    Segment MakeSegment(int i) const;
    float Total() const;

    std::vector<SplinePoint> points_;
    mutable std::vector<Segment> segments_;
    mutable std::vector<float> distances_;  // arc length at each sample, kSamples per segment
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace engine

// The module's other parts, so that game code includes this one header.
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_mesh.h"
#include "platform/spline/spline_tube.h"
#include "platform/spline/tube_mesh.h"

namespace engine {
/// Makes splines and what follows and draws them loadable from content files.
void RegisterSplineComponents();
}  // namespace engine

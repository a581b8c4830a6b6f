/*
 * Turns a list of points into a curve that is queried by share of arc length. The setters call
 * Changed, which marks the derived tables stale; the next Evaluate or CalculateLength on two or
 * more points calls Rebuild, which fits one cubic to each pair of neighbours and notes the
 * distance travelled at every sample. Evaluate looks up a distance in that table, then reads the
 * cubic found there.
 */
#include "platform/spline/spline.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/transform.h"

namespace engine {
namespace {

// Arc-length samples per segment: a chord error well under a thousandth of a segment's length
// for the gentle bends of paths and trails.
constexpr int kSamples = 8;

// Knot spacing of the centripetal parameterisation; spans of coincident points are kept apart
// from zero so the tangents stay finite.
float Span(Vector3 a, Vector3 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); }

}  // namespace

void SplinePoint::Describe(Fields& f) { f.Add("position", position).Add("normal", normal).Add("size", size); }

void Spline::SetPoints(const std::vector<SplinePoint>& points) {
    points_ = points;
    Changed();
}

void Spline::RemovePoint(int index) {
    assert(index >= 0 && index < PointCount());
    points_.erase(points_.begin() + index);
    Changed();
}

Vector3 Spline::GetPointPosition(int index) const {
    assert(index >= 0 && index < PointCount());
    return points_[index].position;
}

Vector3 Spline::GetPointNormal(int index) const {
    assert(index >= 0 && index < PointCount());
    return points_[index].normal;
}

float Spline::GetPointSize(int index) const {
    assert(index >= 0 && index < PointCount());
    return points_[index].size;
}

void Spline::SetPointPosition(int index, Vector3 position) {
    assert(index >= 0);
    if (index >= PointCount()) points_.resize(index + 1, SplinePoint{.position = position});
    points_[index].position = position;
    Changed();
}

void Spline::SetPointNormal(int index, Vector3 normal) {
    assert(index >= 0 && index < PointCount());
    points_[index].normal = normal;
    Changed();
}

void Spline::SetPointSize(int index, float size) {
    assert(index >= 0 && index < PointCount());
    points_[index].size = size;
    Changed();
}

SplineSample Spline::Evaluate(double percent) const {
    if (points_.empty()) return {.position = transform().Position()};
    if (points_.size() == 1) return {.position = points_[0].position, .normal = points_[0].normal, .size = points_[0].size};
    if (dirty_) Rebuild();
    // The sample interval holding the wanted distance, then the curve parameter inside it.
    const float wanted = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * Total();
    // Leaving the first and last entries out of the search keeps sample and sample + 1 inside the
    // table. With two points the table has entries 0 to 8: percent 0 starts in interval 0, and
    // percent 1 falls in interval 7 with within = 1, so u is exactly 1.
    const auto last = distances_.end() - 1;
    const auto above = std::upper_bound(distances_.begin() + 1, last, wanted);
    const auto sample = static_cast<int>(above - distances_.begin()) - 1;
    const float span = distances_[sample + 1] - distances_[sample];
    // Coincident points give intervals of zero length, which must not be divided by.
    const float within = span > 0 ? std::clamp((wanted - distances_[sample]) / span, 0.0f, 1.0f) : 0.0f;
    // Sample 11 with within 0.5 is segment 1 at u = 3.5 / 8 = 0.4375.
    const int i = sample / kSamples;
    const float u = (static_cast<float>(sample % kSamples) + within) / kSamples;

    const SplinePoint& from = points_[i];
    const SplinePoint& to = points_[i + 1];
    SplineSample out;
    out.position = segments_[i].At(u);
    out.direction = Normalized(segments_[i].Slope(u));
    // The slope can vanish where points coincide; the chord, then plain forward, keeps the
    // direction a unit vector.
    if (out.direction == Vec3::zero) out.direction = Normalized(to.position - from.position);
    if (out.direction == Vec3::zero) out.direction = Vec3::forward;
    out.normal = Normalized(from.normal + (to.normal - from.normal) * u);
    // Opposite normals cancel out halfway between their points.
    if (out.normal == Vec3::zero) out.normal = Vec3::up;
    out.size = from.size + (to.size - from.size) * u;
    return out;
}

bool Spline::HasDistinctPoints() const {
    // Comparing with the first point is enough: if none differs from it, all coincide. An empty
    // list gives false without reaching front().
    return std::any_of(points_.begin(), points_.end(),
                       [&](const SplinePoint& p) { return p.position != points_.front().position; });
}

float Spline::CalculateLength(double from, double to) const {
    if (points_.size() < 2) return 0;
    if (dirty_) Rebuild();
    // The order of the two percents does not matter: 0.75 to 0.25 on a curve 40 long gives 20.
    const double share = std::abs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
    return static_cast<float>(share) * Total();
}

void Spline::Awake() {
    // Overwrites the object-relative points with world-space ones, so a second run would apply the
    // transform twice.
    const Transform& t = transform();
    for (SplinePoint& p : points_) {
        p.position = t.TransformPoint(p.position);
        p.normal = Normalized(t.TransformDirection(p.normal));
    }
    Changed();
}

void Spline::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("points", points_);
}

void Spline::Changed() {
    dirty_ = true;
    ++version_;
}

// Needs at least two points, which both callers check first. It is const because it writes only
// the mutable tables.
void Spline::Rebuild() const {
    dirty_ = false;
    const int segments = PointCount() - 1;
    segments_.resize(segments);
    // One extra entry holds the leading 0: three points make two segments and 17 entries. Entry i
    // * kSamples is both the end of one segment and the start of the next.
    distances_.resize(static_cast<std::size_t>(segments) * kSamples + 1);
    distances_[0] = 0;
    float travelled = 0;
    for (int i = 0; i < segments; ++i) {
        segments_[i] = MakeSegment(i);
        Vector3 previous = points_[i].position;
        for (int k = 1; k <= kSamples; ++k) {
            const Vector3 here = segments_[i].At(static_cast<float>(k) / kSamples);
            travelled += glm::length(here - previous);
            distances_[static_cast<std::size_t>(i) * kSamples + k] = travelled;
            previous = here;
        }
    }
}

// Hermite form of the centripetal curve: m1 and m2 are the tangents at p1 and p2, scaled by t12 so
// that u runs from 0 to 1. A missing outer neighbour is mirrored through the end point, so two
// points alone give a straight line.
Spline::Segment Spline::MakeSegment(int i) const {
    const int n = PointCount();
    const Vector3 p1 = points_[i].position;
    const Vector3 p2 = points_[i + 1].position;
    const Vector3 p0 = i > 0 ? points_[i - 1].position : 2.0f * p1 - p2;
    const Vector3 p3 = i + 2 < n ? points_[i + 2].position : 2.0f * p2 - p1;
    const float t01 = Span(p0, p1), t12 = Span(p1, p2), t23 = Span(p2, p3);
    const Vector3 m1 = p2 - p1 + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    const Vector3 m2 = p2 - p1 + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
    return {p1, m1, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, 2.0f * p1 - 2.0f * p2 + m1 + m2};
}

// Meaningful only after Rebuild, so callers test dirty_ first.
float Spline::Total() const { return distances_.back(); }

}  // namespace engine

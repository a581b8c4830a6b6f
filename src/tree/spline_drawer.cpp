/*
 * Grows a spline at its last point and shortens it from point 0. Each Draw writes the head, trims
 * what exceeds maxPoint, then eases that limit, in this order, as the easing offsets the increment
 * made by trimming. Start must find the spline first, since it sets the index Draw writes to.
 */
#include "tree/spline_drawer.h"

#include "platform/core/core.h"
#include "platform/render/render.h"

using namespace engine;

namespace {
// The limit that a larger editor value relaxes back to, and that trimming keeps.
constexpr int kDefaultLimit = 20;
}  // namespace

void SplineDrawer::Draw(Vector3 pos) {
    Spline* path = spline.Get();
    if (!_ready || !path) return;
    FollowHead(*path, pos);
    Trim(*path);
    RelaxLimit();
}

void SplineDrawer::Start() {
    const Spline* path = spline.Get();
    _ready = path && path->PointCount() >= 2;
    if (!_ready) {
        Log::Error("SplineDrawer on '" + gameObject().Path() +
                   "': the drawn path needs a spline with at least two points; the trail is not drawn");
        return;
    }
    _pointIndex = path->PointCount() - 1;
}

// The debug view: a red line 10 units along the normal of the drawn path's last point.
void SplineDrawer::Update() {
    DebugDraw& debug = world().Get<DebugDraw>();
    const Spline* path = spline.Get();
    if (!debug.Enabled() || !_ready || !path) return;
    const int last = path->PointCount() - 1;
    const Vector3 end = path->GetPointPosition(last);
    debug.Line(end, end + 10.0f * path->GetPointNormal(last), Color{1, 0, 0, 1});
}

void SplineDrawer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline).Add("space", space).Add("maxPoint", maxPoint);
}

void SplineDrawer::FollowHead(Spline& path, Vector3 pos) {
    path.SetPointPosition(_pointIndex, pos);
    path.SetPointSize(_pointIndex, 1);
    path.SetPointNormal(_pointIndex, path.GetPointNormal(path.PointCount() - 2));
    const float moved = glm::distance(path.GetPointPosition(_pointIndex - 1), path.GetPointPosition(_pointIndex));
    // Unless Trim resets the index, the next call writes one past the last point, which begins the
    // new one.
    if (moved > space) ++_pointIndex;
}

void SplineDrawer::Trim(Spline& path) {
    const float length = path.CalculateLength();
    if (length <= static_cast<float>(maxPoint)) return;
    if (glm::distance(path.GetPointPosition(0), path.GetPointPosition(1)) < 1) {
        path.RemovePoint(1);
        // The removal shifts the later points down by one, so the index is taken afresh.
        _pointIndex = path.PointCount() - 1;
    }
    // A length of 25 with a limit of 20 gives 0.2, so point 0 moves a fifth of the way along.
    path.SetPointPosition(0, path.EvaluatePosition(1 - static_cast<float>(maxPoint) / length));
    ++maxPoint;
}

void SplineDrawer::RelaxLimit() {
    // The cast drops the fraction: 21 in a 1/60 s frame eases to 20.98 and is stored as 20.
    if (maxPoint > kDefaultLimit)
        maxPoint = static_cast<int>(Lerp(static_cast<float>(maxPoint), kDefaultLimit, world().time().DeltaTime()));
}

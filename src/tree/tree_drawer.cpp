/*
 * Samples a given path into the body spline's existing points, and separately turns the length of
 * the leaves' spline into a repeat count each frame.
 */
#include "tree/tree_drawer.h"

#include "platform/core/core.h"

using namespace engine;

void TreeDrawer::SetSpline(const Spline& spl) {
    Spline* body = spline.Get();
    if (!body) return;
    const int n = body->PointCount();
    for (int i = 0; i < n; ++i) {
        // With 5 points the curve is asked at 0, 0.2, 0.4, 0.6 and 0.8, not at 1.
        const float p = curve.Evaluate(static_cast<float>(i) / static_cast<float>(n));
        body->SetPointPosition(i, spl.EvaluatePosition(p));
    }
}

void TreeDrawer::Start() {
    const SplineMesh* leaves = leafy.Get();
    if (!spline || !leaves || leaves->ChannelCount() == 0 || !leaves->GetSpline()) {
        Log::Error("TreeDrawer on '" + gameObject().Path() +
                   "': needs a body spline, and leaves with a spline and a channel; what is missing stays still");
    }
    _leafyChannel = 0;
}

void TreeDrawer::Update() {
    SplineMesh* leaves = leafy.Get();
    // Start only logs missing parts, so they are checked again each frame.
    if (!leaves || leaves->ChannelCount() <= _leafyChannel || !leaves->GetSpline()) return;
    const float length = leaves->GetSpline()->CalculateLength();
    // The fraction is dropped: 7.9 units at 2 leaves per unit give 15.
    leaves->GetChannel(_leafyChannel).SetCount(static_cast<int>(length * leafyCountMod));
}

void TreeDrawer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("spline", spline).Add("curve", curve).Add("maxValue", maxValue);
    f.Add("leafy", leafy).Add("leafyCountMod", leafyCountMod);
}

#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"
#include "platform/spline/spline.h"

/// Lays the tree's body spline (a fixed number of points, on which the template shapes the
/// visible body) along the drawn path, spreading its points by `curve`, and sets the number of
/// leaves from the length of the leaves' spline each frame. Positions are world space.
class TreeDrawer : public engine::Component {
    GW_COMPONENT(TreeDrawer, "TreeDrawer")

    engine::Ref<engine::Spline> spline;     ///< the body spline
    engine::AnimationCurve curve;           ///< body point share (index ÷ count) to drawn-path percent
    float maxValue = 0;                     ///< kept for the templates; nothing reads it
    engine::Ref<engine::SplineMesh> leafy;  ///< the leaves: a mesh repeated along a spline
    float leafyCountMod = 1;                ///< leaves per world unit of length

    /// Moves body point i to the position of `spl` at percent curve(i ÷ n); normals and sizes stay.
    void SetSpline(const engine::Spline& spl);

    void Start() override;
    /// Sets the number of leaves from the length of the leaves' spline.
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    int _leafyChannel = 0;  // index in `leafy` of the channel whose repeat count is the leaves
};

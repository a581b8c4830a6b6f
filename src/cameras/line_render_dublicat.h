#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"

namespace engine {
class LineRenderer;
}  // namespace engine

/// Keeps a second line renderer an exact copy of a first one, every frame.
class LineRenderDublicat : public engine::Component {
    GW_COMPONENT(LineRenderDublicat, "LineRenderDublicat")

    engine::Ref<engine::LineRenderer> lineRenderer;      ///< the source line
    engine::Ref<engine::LineRenderer> dublLineRenderer;  ///< the copy

    /// Copies the source's enabled flag and positions onto the copy.
    void LineDuplicate();

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
};

#pragma once
// A polyline drawn as a flat ribbon of `width` that turns to face the camera, in one colour.

#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"

namespace engine {

class LineRenderer : public Component {
    GW_COMPONENT(LineRenderer, "LineRenderer")

    std::vector<Vector3> positions;
    float width = 0.1f;            // world units
    Color color = Color::White();  // sRGB, alpha blends
    bool useWorldSpace = true;     // false: positions are local to the object's transform

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
};

}  // namespace engine

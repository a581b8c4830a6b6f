#pragma once

#include <cstdint>

#include "platform/spline/spline.h"
#include "platform/spline/tube_mesh.h"

namespace engine {

/// A tube around a spline, placed by a template (the tree's body); the renderer draws `Mesh()`.
class SplineTube : public Component {
    GW_COMPONENT(SplineTube, "SplineTube")

    Ref<Spline> spline;
    TubeDef shape;

    /// The tube's mesh, rebuilt when the spline has changed since the last call (the shape is
    /// read then). Empty without a spline.
    const TubeMesh& Mesh();

    void Describe(Fields& f) override;

private:
    TubeMesh mesh_;
    Ref<Spline> builtFrom_;
    std::uint64_t builtVersion_ = 0;
};

}  // namespace engine

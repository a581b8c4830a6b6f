#pragma once

#include <cstdint>

#include "platform/spline/spline.h"
#include "platform/spline/tube_mesh.h"

#include "platform/render/mesh_renderer.h"

namespace engine {

/// A tube around a spline, placed by a template (the tree's body). In LateUpdate, after the
/// frame's changes to the spline, a changed tube goes to the MeshRenderer on the same object
/// (which gives its colour).
class SplineTube : public Component {
    GW_COMPONENT(SplineTube, "SplineTube")

    Ref<Spline> spline;
    TubeDef shape;

    /// The tube's mesh, rebuilt when the spline has changed since the last call (the shape is
    /// read then). Empty without a spline.
    const TubeMesh& Mesh();

    void Describe(Fields& f) override;
    void Start() override;
    void LateUpdate() override;

private:
    TubeMesh mesh_;
    Ref<MeshRenderer> renderer_;
    std::shared_ptr<engine::Mesh> shown_;
    Ref<Spline> shownFrom_;
    std::uint64_t shownVersion_ = 0;
    Ref<Spline> builtFrom_;
    std::uint64_t builtVersion_ = 0;
};

}  // namespace engine

#pragma once
// Draws a mesh at its object's transform with a flat-colour material: soft lambert under the
// directional light, hemisphere ambient, shadows. Models are objects with MeshRenderer children.
// Renderers that share a mesh are drawn together in one instanced draw, whatever their colours.

#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
    GW_COMPONENT(MeshRenderer, "MeshRenderer")

    Asset<Mesh> mesh;                   // a Meshes name in content, or any shared mesh from code
    Color color = Color::White();       // sRGB; alpha only counts when transparent
    Color emission = Color::Black();    // added on top of the lit colour (sRGB)
    bool castShadows = true;
    bool transparent = false;           // glass: blended by alpha, drawn back to front after the rest

    /// Set at run time, not in content: world-space placements that replace the object's
    /// transform, one drawn instance each (repeats along a spline; {identity} for a mesh whose
    /// vertices are already in world space).
    std::vector<Matrix4> placements;

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
    /// Uses a mesh made in code (a dynamic mesh is Set each frame and keeps its renderer).
    void SetMesh(std::shared_ptr<Mesh> shared, std::string name = "dynamic");
};

}  // namespace engine

#pragma once
// Draws a mesh at its object's transform with a flat-colour material: soft lambert under the
// directional light, hemisphere ambient, shadows. Models are objects with MeshRenderer children.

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

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
    /// Uses a mesh made in code (a dynamic mesh is Set each frame and keeps its renderer).
    void SetMesh(std::shared_ptr<Mesh> shared, std::string name = "dynamic");
};

}  // namespace engine

/*
 * Ties a mesh component's content fields and run-time mesh swaps to the world's Renderer.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void MeshRenderer::Awake() { world().Get<Renderer>(); }

void MeshRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("mesh", mesh).Add("color", color).Add("emission", emission);
    f.Add("castShadows", castShadows).Add("transparent", transparent);
}

// Replaces name and pointer together; a caller that keeps its own shared_ptr still reaches the
// same mesh.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> shared, std::string name) {
    mesh = {std::move(name), std::move(shared)};
}

}  // namespace engine

/*
 * Registers the render component types with the component registry, plus a resolver that turns a
 * mesh name into a shared Mesh; an unknown name gives null and an error listing the valid shapes.
 */
#include "platform/render/render.h"

#include "platform/data/data.h"

namespace engine {

void RegisterRenderComponents() {
    AssetResolvers::Register<Mesh>([](std::string_view name, std::string& error) {
        std::shared_ptr<Mesh> mesh = Meshes::Find(name);
        if (!mesh) error = "no mesh shape '" + std::string(name) + "' (shapes: " + Meshes::Names() + ")";
        return mesh;
    });
    ComponentTypes::Register<Camera>();
    ComponentTypes::Register<DirectionalLight>();
    ComponentTypes::Register<LineRenderer>();
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<ParticleRenderer>();
    ComponentTypes::Register<WorldText>();
}

}  // namespace engine

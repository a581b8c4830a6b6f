/*
 * Registers the concrete physics components by type, which has to happen before content that uses
 * them is loaded.
 */
#include "platform/physics/physics.h"

#include "platform/data/data.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentTypes::Register<BoxCollider>();
    ComponentTypes::Register<CapsuleCollider>();
    ComponentTypes::Register<MeshCollider>();
    ComponentTypes::Register<Rigidbody>();
    ComponentTypes::Register<SphereCollider>();
}

}  // namespace engine

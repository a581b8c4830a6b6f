#pragma once
// Physics for a world: colliders (box, sphere, capsule, mesh bounds), rigid bodies, and
// raycasts and overlap queries against layer masks, on Bullet (single precision). A collider
// is in the simulation while it is enabled on an active object; queries return colliders that
// stay valid until the end of the frame. Keep `Ref<Collider>` to hold one longer.

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {
/// Makes colliders and rigid bodies loadable from content files.
void RegisterPhysicsComponents();
}  // namespace engine

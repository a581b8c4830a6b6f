/*
 * Asks one shared, replaceable source for an object's mesh bounds and turns them into a box;
 * without a source or bounds it warns and returns no shape.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/log.h"

namespace engine {
namespace {
MeshCollider::BoundsSource& Source() {
    static MeshCollider::BoundsSource source;
    return source;
}
}  // namespace

// Bodies already built keep their boxes until their shape is next read.
void MeshCollider::SetBoundsSource(BoundsSource source) { Source() = std::move(source); }

std::optional<ColliderShape> MeshCollider::Shape() const {
    const std::optional<Bounds> bounds = Source() ? Source()(gameObject()) : std::nullopt;
    if (!bounds) {
        Log::Warning("PHYSICS: '" + gameObject().Path() + "' has a MeshCollider but no mesh bounds; it collides with nothing");
        return std::nullopt;
    }
    return ColliderShape{.kind = ColliderShape::Kind::Box, .center = bounds->center, .halfExtents = bounds->size * 0.5f};
}

}  // namespace engine

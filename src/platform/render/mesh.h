#pragma once
// Triangle meshes on the CPU side: positions, normals, uvs and indices. A mesh is shared
// (`std::shared_ptr<Mesh>`, or `Asset<Mesh>` in content files); the renderer uploads it before
// its first draw and again whenever `Set` replaced its data, so a dynamic mesh is simply Set each
// frame. GPU copies are released once the last owner lets go.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace engine {

/// Triangle lists, three indices per triangle. Triangles are turned to face along their vertex
/// normals, so their winding does not matter; empty normals are computed from the faces
/// (counter-clockwise seen from the front) and empty uvs read as (0, 0).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

class Mesh;

/// How a mesh of a family (one shape with different corner or tube radii) is drawn from the
/// family's base mesh: each position is the base's position times `scale` plus the base's normal
/// times `push`, with the base's normals and triangles. The family then shares one draw call.
struct MeshMorph {
    std::shared_ptr<const Mesh> base;
    float scale = 1, push = 0;
};

class Mesh {
public:
    Mesh();
    explicit Mesh(MeshData data);
    /// A mesh of a family: `data` is what `morph` makes of its base.
    Mesh(MeshData data, MeshMorph morph);

    const MeshData& Data() const { return data_; }
    /// Replaces the triangles (and ends the mesh's place in a family); the renderer uploads them
    /// before the next draw.
    void Set(MeshData data);
    /// Replaces the triangles as Set does, in place: `fill(data)` writes the new ones into the
    /// mesh's own lists, which keep their room, so a mesh remade every frame allocates nothing.
    template <class F>
    void Update(F&& fill) {
        fill(data_);
        Settle();
    }
    /// How the mesh is drawn from its family's base, or null when it is drawn as it is.
    const MeshMorph* Morph() const { return morph_.base ? &morph_ : nullptr; }
    /// Unique per mesh for the process's life.
    std::uint64_t Id() const { return id_; }
    /// Grows with every Set.
    std::uint64_t Version() const { return version_; }
    Vector3 BoundsMin() const { return min_; }
    Vector3 BoundsMax() const { return max_; }
    /// The sphere around the bounds box: its centre and radius.
    Vector3 BoundsCentre() const { return 0.5f * (min_ + max_); }
    float BoundsRadius() const { return radius_; }
    int TriangleCount() const { return static_cast<int>(data_.indices.size() / 3); }

private:
    /// Checks, completes and measures new data_.
    void Settle();

    MeshData data_;
    MeshMorph morph_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    Vector3 min_{0, 0, 0}, max_{0, 0, 0};
    float radius_ = 0;
};

/// The shared procedural meshes by name, for code and content files (`"mesh": "rounded_box"`).
/// Every shape fits the unit cube centred on the origin unless said otherwise:
///   box, rounded_box, cylinder, cone (apex up), sphere, capsule (1 wide, 2 tall), torus (in the
///   XZ plane, tube 0.15), plane (1x1 in XZ, facing up), quad (1x1 in XY, facing -Z), leaf (0.5
///   wide along X, 1 long along Z, two-sided).
/// A parameter may follow a colon: "rounded_box:0.25" (corner radius), "torus:0.3" (tube radius);
/// the meshes of one shape with different parameters form a family drawn from the unparameterised one.
class Meshes {
public:
    /// The mesh called `name`, made on first use; null when no shape has that name.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    /// Every shape's name, comma-separated, for error lines.
    static std::string Names();
};

}  // namespace engine
